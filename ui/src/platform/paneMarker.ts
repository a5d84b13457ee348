/** Which page a pane window was opened for. Read before anything else of the page has loaded. */
import { PAGES, type Page } from "@/state/pages";

export type PanePage = Exclude<Page, "online">;

declare global {
  interface Window {
    __CORVANE_WINDOW__?: string;
  }
}

export function isPanePage(value: unknown): value is PanePage {
  return value !== "online" && PAGES.some((page) => page === value);
}

/** The page this window was opened for; null in the main window. */
export function ownPanePage(): PanePage | null {
  const marker = window.__CORVANE_WINDOW__ ?? new URLSearchParams(location.search).get("window");
  return isPanePage(marker) ? marker : null;
}
