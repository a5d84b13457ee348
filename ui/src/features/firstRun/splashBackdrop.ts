import "./SplashScreen.css";

/**
 * Draws the splash's empty backdrop into `root` at once, before the scripts that draw the splash
 * itself have loaded, so that the window shows the first screen's frame without waiting for them.
 * The first render into `root` replaces it with the splash, over the same background.
 */
export function paintSplashBackdrop(root: HTMLElement): void {
  const backdrop = document.createElement("div");
  backdrop.className = "splash";
  backdrop.setAttribute("aria-hidden", "true");
  root.replaceChildren(backdrop);
}
