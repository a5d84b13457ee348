import { Chip, Icon, IconButton } from "@/controls";
import { useT } from "@/i18n";
import { isPhone, useIsTouch } from "@/platform/device";
import type { Fullscreen } from "@/platform/fullscreen";
import { canDetach, openPane } from "@/platform/panes";
import { DASHBOARD_SCREENS, setPage, setScreen } from "@/state/navigation";
import { toastError } from "@/state/toasts";
import type { DashboardScreen } from "../document/types";
import { FloatingPanel } from "./FloatingPanel";

interface HotspotProps {
  screens: readonly DashboardScreen[];
  current: number;
  fullscreen: Fullscreen;
  /** Without the bar of page icons, this is the only way out of the viewer. */
  withExits: boolean;
}

/** Escape only leaves full screen, so in a window the hint offers the key that enters it. */
function keyHint(fullscreen: Fullscreen) {
  return fullscreen.on ? "viewer.hint" : "viewer.hintWindowed";
}

export function Hotspot({ screens, current, fullscreen, withExits }: HotspotProps) {
  const t = useT();
  const byHand = useIsTouch() || isPhone();
  return (
    <FloatingPanel positionKey="viewer.screens" className="viewer-hotspot">
      {withExits && (
        <IconButton icon="PencilRuler" label={t("nav.editor")} onClick={() => setPage("editor")} />
      )}
      {screens.slice(0, DASHBOARD_SCREENS).map(({ name }, index) => (
        <Chip key={index} on={index === current} title={name} onClick={() => setScreen(index)}>
          {index + 1}
        </Chip>
      ))}
      {canDetach("dashboard") && (
        <IconButton
          icon="AppWindow"
          label={t("pane.detach")}
          onClick={() => openPane("dashboard").catch(toastError)}
        />
      )}
      {!isPhone() && (
        <IconButton
          icon={fullscreen.on ? "Minimize" : "Maximize"}
          label={t("editor.fullscreen")}
          onClick={fullscreen.toggle}
        />
      )}
      {withExits && (
        <IconButton icon="Settings" label={t("nav.settings")} onClick={() => setPage("settings")} />
      )}
      <span className="viewer-hint">
        <Icon name={byHand ? "Hand" : "Keyboard"} size={14} />
        {t(byHand ? "viewer.touchHint" : keyHint(fullscreen))}
      </span>
    </FloatingPanel>
  );
}
