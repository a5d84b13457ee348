import { currentBridge, tryRequest } from "@/bridge/bridge";
import { Banner, Button, Heading, Hint, Icon, ProgressBar, Toggle } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import { isPhone } from "@/platform/device";
import { patchSettings, useSettings } from "@/settings/store";
import { prepare, useMax } from "./maxClient";

/** The example questions, by group: how many each group has. */
const QUESTIONS = { times: 6, fuel: 5, race: 6, car: 6, pit: 4, control: 3 } as const;

function QuestionList() {
  const t = useT();
  return (
    <details className="max-questions">
      <summary>
        <Icon name="ChevronRight" size={14} />
        {t("max.questions")}
      </summary>
      {Object.entries(QUESTIONS).map(([group, count]) => (
        <div key={group}>
          <strong>{t(`max.g.${group}` as TextKey)}</strong>
          <ul>
            {Array.from({ length: count }, (_, index) => (
              <li key={index}>{t(`max.q.${group}.${index + 1}` as TextKey)}</li>
            ))}
          </ul>
        </div>
      ))}
    </details>
  );
}

/** The text of a microphone failure, by its name. */
export function micErrorKey(name: string): TextKey {
  switch (name) {
    case "NotAllowedError":
    case "SecurityError":
      return "max.micError";
    case "NotFoundError":
    case "OverconstrainedError":
      return "max.micMissing";
    case "NotReadableError":
    case "AbortError":
      return "max.micBusy";
    default:
      return "max.micFailed";
  }
}

/** How Max stands: the model's download, the microphone and what he last heard. */
function MaxState() {
  const t = useT();
  const output = useSettings((settings) => settings.voice.output);
  const max = useMax();
  if (max.model === "downloading") {
    const pct = max.total > 0 ? Math.round((max.got / max.total) * 100) : 0;
    return (
      <>
        <Hint>{t("max.model.downloading", { pct })}</Hint>
        <ProgressBar percent={pct} label={t("max.model.downloading", { pct })} />
      </>
    );
  }
  if (max.model === "error") {
    return (
      <Banner
        action={
          <Button icon="RotateCcw" onClick={() => void prepare()}>
            {t("max.model.retry")}
          </Button>
        }
      >
        {t("max.model.error")}
      </Banner>
    );
  }
  if (max.model !== "ready") {
    return null;
  }
  if (output === "discord") {
    return <Hint>{t("max.inDiscord")}</Hint>;
  }
  if (max.error) {
    const offerSettings = max.error === "NotAllowedError" && !isPhone();
    return (
      <Banner
        action={
          offerSettings && (
            <Button icon="Mic" onClick={() => void tryRequest("open_mic_settings")}>
              {t("max.openMicSettings")}
            </Button>
          )
        }
      >
        {t(micErrorKey(max.error))}
      </Banner>
    );
  }
  return (
    <>
      {max.hearError ? (
        <Banner>{t("max.hearError")}</Banner>
      ) : (
        <Hint>{t(max.listening ? "max.listening" : "max.starting")}</Hint>
      )}
      {max.listening && (
        <div className="max-meter">
          <span>{t("max.meter")}</span>
          <ProgressBar percent={Math.round(max.level * 100)} label={t("max.meter")} />
        </div>
      )}
      {max.heard && (
        <p className="voice-state">
          <strong>{t("max.heard", { text: max.heard })}</strong>
          <span>{t("max.heardHint")}</span>
        </p>
      )}
    </>
  );
}

/** Max, the engineer who answers spoken questions. */
export function MaxBlock({ onChange }: { onChange(): void }) {
  const t = useT();
  const voice = useSettings((settings) => settings.voice);
  const setMax = (changes: Partial<typeof voice.max>) => {
    patchSettings("voice", { max: { ...voice.max, ...changes } });
    onChange();
  };
  return (
    <div className="voice-block">
      <Heading tip={t("max.hint")}>{t("max.title")}</Heading>
      {currentBridge().native ? (
        <>
          <Toggle
            label={t("max.enabled")}
            tip={t("max.enabledTip")}
            motion="mic"
            checked={voice.max.enabled}
            onChange={(enabled) => setMax({ enabled })}
          />
          {voice.max.enabled && <MaxState />}
          <QuestionList />
          <Toggle
            label={t("max.comments")}
            tip={t("max.commentsTip")}
            checked={voice.max.comments}
            onChange={(comments) => setMax({ comments })}
          />
        </>
      ) : (
        <Hint>{t("max.appOnly")}</Hint>
      )}
    </div>
  );
}
