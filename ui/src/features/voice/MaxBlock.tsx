import { currentBridge } from "@/bridge/bridge";
import { Heading, Hint, Icon, Toggle } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import { patchSettings, useSettings } from "@/settings/store";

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
