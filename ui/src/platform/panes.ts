/** A pane is a window that shows one page, for a pit wall of several monitors. */
import { currentBridge, request } from "@/bridge/bridge";
import { log } from "@/bridge/log";
import { t } from "@/i18n";
import { patchSettings, useSettings } from "@/settings/store";
import type { Page } from "@/state/navigation";
import { isPhone } from "./device";
import { isPanePage, ownPanePage, type PanePage } from "./paneMarker";
import { errorText } from "@/base/errors";

export function panesPossible(): boolean {
  return !isPhone() && currentBridge().kind !== "none";
}

export function canDetach(page: Page): page is PanePage {
  return panesPossible() && isPanePage(page) && page !== ownPanePage();
}

export function paneTitle(page: PanePage): string {
  return `Corvane — ${t(`nav.${page}`)}`;
}

/** The pages that were detached and not closed since. */
export function rememberedPanes(): PanePage[] {
  return useSettings.getState().pitwall.windows.filter(isPanePage);
}

export async function openPane(page: PanePage): Promise<void> {
  if (currentBridge().native) {
    await request("open_window", { page, title: paneTitle(page) });
  } else {
    const address = new URL(location.href);
    address.searchParams.set("window", page);
    window.open(address, `pane-${page}`, "width=1280,height=800");
  }
  const windows = rememberedPanes();
  if (!windows.includes(page)) {
    patchSettings("pitwall", { windows: [...windows, page] });
  }
}

export function forgetPane(page: PanePage): void {
  patchSettings("pitwall", { windows: rememberedPanes().filter((other) => other !== page) });
}

export async function openRememberedPanes(): Promise<void> {
  for (const page of rememberedPanes()) {
    await openPane(page).catch((error) => log("warn", `pit wall: ${page}: ${errorText(error)}`));
  }
}
