import "./styles/index.css";
import { createRoot } from "react-dom/client";
import { App } from "./app/App";
import { startApp } from "./app/startup";
import { OverlayRoot } from "./features/overlay/OverlayRoot";
import { isOverlayPage } from "./features/overlay/overlayPage";

const container = document.getElementById("root");
if (container && isOverlayPage()) {
  createRoot(container).render(<OverlayRoot />);
} else if (container) {
  void startApp();
  createRoot(container).render(<App />);
}
