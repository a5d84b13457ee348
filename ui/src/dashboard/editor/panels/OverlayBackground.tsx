import { Field, Section, Slider } from "@/controls";
import { useT } from "@/i18n";
import { patchSettings, useSettings } from "@/settings/store";
import { useNavigation } from "@/state/navigation";
import { GAME_OVERLAY_SCREEN } from "../../document/types";

const STEP_PERCENT = 5;

/** How see-through every widget's background is on the overlays; a setting, not the document. */
export function OverlayBackground() {
  const t = useT();
  const gameOverlay = useNavigation((navigation) => navigation.screen === GAME_OVERLAY_SCREEN);
  const opacity = useSettings((settings) =>
    gameOverlay ? settings.overlay.gameOpacity : settings.overlay.bgOpacity,
  );
  return (
    <Section title={t("editor.streamTransparency")}>
      <Field label={t(gameOverlay ? "editor.gameOverlayBg" : "editor.allWidgetsBg")} wide>
        <Slider
          value={opacity}
          step={STEP_PERCENT}
          onChange={(value) =>
            patchSettings("overlay", gameOverlay ? { gameOpacity: value } : { bgOpacity: value })
          }
        />
      </Field>
      <p className="panel-hint">{t("insp.streamBgHint")}</p>
    </Section>
  );
}
