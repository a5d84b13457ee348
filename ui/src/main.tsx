// Kept small: the window paints its first frame as soon as this has run, while the roots load.
import "./styles/index.css";
import { paintSplashBackdrop } from "./features/firstRun/splashBackdrop";
import { isOverlayPage } from "./features/overlay/overlayPage";
import { ownPanePage } from "./platform/paneMarker";

const container = document.getElementById("root");
if (container && isOverlayPage()) {
  void import("./features/overlay/mountOverlay").then(({ mountOverlay }) =>
    mountOverlay(container),
  );
} else if (container) {
  if (ownPanePage() === null) {
    paintSplashBackdrop(container);
  }
  void import("./app/mountApp").then(({ mountApp }) => mountApp(container));
}
