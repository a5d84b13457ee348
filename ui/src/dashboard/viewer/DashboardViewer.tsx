import { useEffect, useMemo, useState } from "react";
import { useElementSize } from "@/controls";
import { useT } from "@/i18n";
import { useIsTouch } from "@/platform/device";
import { useFullscreen } from "@/platform/fullscreen";
import { useSettings } from "@/settings/store";
import { dashboardScreen, useNavigation } from "@/state/navigation";
import { AlertOverlay } from "../alerts/AlertOverlay";
import { isLandscape } from "../document/geometry";
import { useDocument } from "../document/store";
import type { DashboardDocument, DashboardScreen } from "../document/types";
import { ScreenRenderer } from "../runtime/ScreenRenderer";
import { useRenderContext } from "../runtime/useRenderContext";
import { resolveToken } from "../theme/palette";
import { Hotspot } from "./Hotspot";
import { keepAwake } from "./keepAwake";
import { PageBar, type PageLink } from "./PageBar";
import { ReplayBar } from "./ReplayBar";
import { layOutStage } from "./stage";
import { useViewerKeys } from "./useViewerKeys";
import { useViewerPointer } from "./useViewerPointer";
import { RotateHint, ScreenName, StatusBanners } from "./ViewerNotices";
import "./DashboardViewer.css";

/** One screen, as large as the window allows. */
function FittedScreen({ doc, screen }: { doc: DashboardDocument; screen: DashboardScreen }) {
  const t = useT();
  const [boxRef, box] = useElementSize();
  const adapt = useSettings((settings) => settings.viewerRotate !== "keep");
  const fill = useSettings((settings) => settings.viewerFit !== "fit");
  // The screen takes the whole window, as large as its shape allows: no room is kept for notices,
  // which find their own place where the screen leaves some (ToastList).
  const stage = useMemo(
    () => layOutStage(screen, doc.canvas, box, { adapt, fill }),
    [screen, doc.canvas, box, adapt, fill],
  );
  const context = useRenderContext(doc.theme, { zoom: stage.scale });
  const { palette } = context.theme;
  const heldUpright = useIsTouch() && !isLandscape(box);

  const { canvas, scale } = stage;
  // The box is measured as it is first laid out, and the screen drawn into it once its size is
  // known: drawn before, every widget would be rendered and laid out twice on the way to the
  // first frame, once at a guessed scale and again at the box's own. Once drawn, the screen stays,
  // whatever size the box takes later.
  const [measured, setMeasured] = useState(false);
  if (!measured && box.width > 0 && box.height > 0) {
    setMeasured(true);
  }
  const left = Math.round((box.width - canvas.width * scale) / 2);
  const top = Math.round((box.height - canvas.height * scale) / 2);
  return (
    <div
      ref={boxRef}
      className="viewer-box"
      style={{ backgroundColor: resolveToken(screen.background || "$screen", palette) }}
    >
      {measured && (
        <div
          className="viewer-stage"
          style={{ ...canvas, left, top, transform: `scale(${scale})` }}
        >
          <ScreenRenderer screen={stage.screen} rects={stage.rects} context={context} />
        </div>
      )}
      {screen.nodes.length === 0 && <p className="viewer-empty">{t("viewer.noScreen")}</p>}
      {heldUpright && canvas.width > canvas.height && <RotateHint />}
    </div>
  );
}

/** The dashboard page. Its controls float over the screen and get out of the way while driving. */
export function DashboardViewer({ pages }: { pages: readonly PageLink[] }) {
  const doc = useDocument((state) => state.doc);
  const game = useDocument((state) => state.game);
  const index = useNavigation((navigation) => dashboardScreen(navigation.screen));
  const navMode = useSettings((settings) => settings.viewerNav);
  const fullscreen = useFullscreen();
  const { controlsShown, handlers } = useViewerPointer(index);
  useViewerKeys(index, fullscreen);
  useEffect(keepAwake, []);

  // The controls stay even without a document, or a failed load would leave no way to the settings.
  const screen = doc?.screens[index];
  return (
    <div
      className="viewer"
      data-nav={navMode}
      data-controls={controlsShown || undefined}
      {...handlers}
    >
      {doc && screen && (
        <>
          <FittedScreen doc={doc} screen={screen} />
          <AlertOverlay key={game} alerts={doc.alerts} />
          <ScreenName doc={doc} index={index} />
        </>
      )}
      <StatusBanners />
      {navMode !== "hidden" && <PageBar pages={pages} />}
      <Hotspot
        screens={doc?.screens ?? []}
        current={index}
        fullscreen={fullscreen}
        withExits={navMode === "hidden"}
      />
      <ReplayBar />
    </div>
  );
}
