import { createRoot } from "react-dom/client";
import { OverlayRoot } from "./OverlayRoot";

export function mountOverlay(root: HTMLElement): void {
  createRoot(root).render(<OverlayRoot />);
}
