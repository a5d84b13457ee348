/** Which page a pane window was opened for. Read before anything else of the page has loaded. */
import { PANE_PAGES } from "@/bridge/native.generated";
import type { Page } from "@/state/pages";

export type PanePage = (typeof PANE_PAGES)[number];

// Every page that the native side opens in a window of its own is one of the page's.
const PANE_PAGES_ARE_PAGES: readonly Page[] = PANE_PAGES;

declare global {
  interface Window {
    __CORVANE_WINDOW__?: string;
  }
}

export function isPanePage(value: unknown): value is PanePage {
  return PANE_PAGES_ARE_PAGES.some((page) => page === value);
}

/** The page this window was opened for; null in the main window. */
export function ownPanePage(): PanePage | null {
  const marker = window.__CORVANE_WINDOW__ ?? new URLSearchParams(location.search).get("window");
  return isPanePage(marker) ? marker : null;
}
