import { currentBridge, tryRequest } from "@/bridge/bridge";
import { playTest, stopAll } from "@/audio/playback";
import { Button, Field, Segmented, Select, Slider, Toggle } from "@/controls";
import { useT } from "@/i18n";
import { patchEngineSettings, patchSettings, useSettings } from "@/settings/store";
import { DiscordBlock } from "./DiscordBlock";
import { MaxBlock } from "./MaxBlock";
import "./VoiceSection.css";

/** The bot plays while the engineer or Max speaks in Discord. */
function tellDiscord(): void {
  if (!currentBridge().native) {
    return;
  }
  const { engine, voice } = useSettings.getState();
  const speaking = engine.engineerEnabled || voice.max.enabled;
  void tryRequest("discord_enable", { enabled: speaking && voice.output === "discord" });
}

export function VoiceSection() {
  const t = useT();
  const enabled = useSettings((settings) => settings.engine.engineerEnabled);
  const level = useSettings((settings) => settings.engine.engineerLevel);
  const voice = useSettings((settings) => settings.voice);
  const native = currentBridge().native;
  const inApp = voice.output === "app" || !native;

  function setEnabled(on: boolean) {
    patchEngineSettings({ engineerEnabled: on });
    if (!on) {
      stopAll();
    }
    tellDiscord();
  }

  function setOutput(output: "app" | "discord") {
    patchSettings("voice", { output });
    if (output === "discord") {
      stopAll();
    }
    tellDiscord();
  }

  return (
    <>
      <Toggle
        label={t("voice.enabled")}
        tip={t("voice.enabledTip")}
        motion="voice"
        checked={enabled}
        onChange={setEnabled}
      />
      {enabled && (
        <>
          <Field label={t("voice.level")} tip={t("voice.levelTip")}>
            <Segmented
              value={level}
              onChange={(engineerLevel) => patchEngineSettings({ engineerLevel })}
              options={(["essential", "normal"] as const).map((value) => ({
                value,
                label: t(`voice.level.${value}`),
                tip: t(`voice.levelHint.${value}`),
              }))}
            />
          </Field>
          {native && (
            <Field label={t("voice.output")} tip={t("voice.outputTip")} motion="radio">
              <Segmented
                value={voice.output}
                onChange={setOutput}
                options={(["app", "discord"] as const).map((value) => ({
                  value,
                  label: t(`voice.output.${value}`),
                  tip: t(`voice.output.${value}Tip`),
                }))}
              />
            </Field>
          )}
          {inApp && (
            <>
              <Field label={t("voice.volume")} tip={t("voice.volumeTip")} motion="slider">
                <Slider
                  value={voice.volume}
                  onChange={(volume) => patchSettings("voice", { volume })}
                />
              </Field>
              <div className="row">
                <Button icon="Volume2" tip={t("voice.testTip")} onClick={playTest}>
                  {t("voice.test")}
                </Button>
              </div>
            </>
          )}
          <Field label={t("voice.lang")} tip={t("voice.langTip")}>
            <Select
              value={voice.lang === "en" ? "en" : "pt-BR"}
              options={[
                { value: "pt-BR", label: "Português" },
                { value: "en", label: "English" },
              ]}
              onChange={(lang) => patchSettings("voice", { lang })}
            />
          </Field>
          {native && voice.output === "discord" && <DiscordBlock />}
        </>
      )}
      <MaxBlock onChange={tellDiscord} />
    </>
  );
}
