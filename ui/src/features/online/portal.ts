/** The service's web pages, which open in the desktop's browser. */
import { currentBridge, request } from "@/bridge/bridge";
import "@/bridge/methods/online";
import { buildSettings } from "@/buildSettings";
import type { Language } from "@/i18n";

/** Null when this build names no web site. */
export function portalAddress(language: Language): string | null {
  const site = buildSettings.webSite.replace(/\/+$/, "");
  return site ? `${site}${language === "pt-BR" ? "/pt/painel" : "/en/dashboard"}` : null;
}

export async function openPortal(url: string): Promise<void> {
  if (currentBridge().native) {
    await request("open_online", { url });
  } else {
    window.open(url, "_blank", "noopener,noreferrer");
  }
}
