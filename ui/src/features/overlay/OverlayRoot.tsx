import { useEffect, useMemo, useState } from "react";
import { useElementSize } from "@/controls";
import { useDocument } from "@/dashboard/document/store";
import { ScreenRenderer } from "@/dashboard/runtime/ScreenRenderer";
import { useRenderContext } from "@/dashboard/runtime/useRenderContext";
import { useSettings } from "@/settings/store";
import { EngineerMessageCard } from "./EngineerMessageCard";
import { OverlayEditor } from "./OverlayEditor";
import { followStoredState } from "./overlayLoading";
import {
  backgroundScale,
  fitCanvas,
  overlayScreenIndex,
  overlayStage,
  readOverlayPlace,
  type OverlayPlace,
  type OverlayStage,
} from "./overlayPage";
import { useGameOverlayState } from "./useGameOverlayState";
import "./OverlayRoot.css";

interface FittedStageProps {
  stage: OverlayStage;
  place: OverlayPlace;
  screen: number;
  editing: boolean;
}

function FittedStage({ stage, place, screen, editing }: FittedStageProps) {
  const theme = useDocument((state) => state.doc?.theme);
  const opacity = useSettings((settings) =>
    place.native ? settings.overlay.gameOpacity : settings.overlay.bgOpacity,
  );
  const [boxRef, box] = useElementSize();
  const { scale, left, top } = fitCanvas(stage.canvas, box);
  const context = useRenderContext(theme, {
    zoom: scale,
    backgroundScale: backgroundScale(opacity),
  });
  return (
    <div ref={boxRef} className="overlay-box">
      {box.width > 0 && box.height > 0 && (
        <div
          className="overlay-stage"
          style={{ ...stage.canvas, left, top, transform: `scale(${scale})` }}
        >
          <ScreenRenderer screen={stage.screen} context={context} />
        </div>
      )}
      {editing && box.width > 0 && (
        <OverlayEditor stage={stage} screen={screen} scale={scale} left={left} top={top} />
      )}
    </div>
  );
}

/**
 * The root of the overlay pages: the game overlay window, a streaming program's browser source and
 * a phone. It shows one dashboard screen, or one widget, on a transparent page.
 */
export function OverlayRoot() {
  const place = useMemo(
    () => readOverlayPlace(location.search, Boolean(window.__CORVANE_OVERLAY__)),
    [],
  );
  const [loaded, setLoaded] = useState(false);
  const doc = useDocument((state) => state.doc);
  const lastScreen = useSettings((settings) => settings.lastScreen);
  const editing = useGameOverlayState(place.native).editing && place.widget === null;

  useEffect(() => {
    const root = document.documentElement;
    root.classList.add("overlay-mode");
    root.classList.toggle("overlay-phone", place.phone);
    const stop = followStoredState(place, () => setLoaded(true));
    return () => {
      stop();
      root.classList.remove("overlay-mode", "overlay-phone");
    };
  }, [place]);

  const stage = useMemo(
    () => (doc ? overlayStage(doc, place, lastScreen) : null),
    [doc, place, lastScreen],
  );
  if (!loaded) {
    return null;
  }
  const screen = overlayScreenIndex(place, lastScreen);
  return (
    <>
      {stage && <FittedStage stage={stage} place={place} screen={screen} editing={editing} />}
      {place.native && !editing && <EngineerMessageCard />}
    </>
  );
}
