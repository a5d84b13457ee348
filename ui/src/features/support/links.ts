/** The addresses that leave the app for the desktop's browser. */
import { currentBridge, request } from "@/bridge/bridge";
import { oneLine, type Incident } from "@/platform/incident";
import type { Game, GameId } from "@/telemetry/games";

const REPORT_CODES: Partial<Record<GameId, string>> = {
  gt7: "gt7",
  f1: "f1-25",
  ac: "ac",
  acc: "acc",
  ams2: "ams2",
  lmu: "lmu",
  iracing: "iracing",
};

const INVITATION_HOSTS = ["wa.me", "whatsapp.com", "www.whatsapp.com", "chat.whatsapp.com"];

export interface ProblemReport {
  language: string;
  game: Game;
  version: string;
  platform: string;
  screen: string;
  incident?: Incident;
}

/** The incident goes into the fragment, which the web server never sees unless the user sends the form. */
export function problemReportUrl(webSite: string, report: ProblemReport): string {
  const { game, incident } = report;
  const url = new URL(report.language === "pt-BR" ? "/pt/reportar-bug" : "/en/report-bug", webSite);
  url.search = new URLSearchParams({
    source: "app",
    game: REPORT_CODES[game.id] ?? "other",
    gameName: oneLine(game.name, 80),
    version: oneLine(report.version, 40),
    platform: report.platform,
    screen: oneLine(report.screen, 80),
  }).toString();
  if (incident) {
    const { id, ...details } = incident;
    url.hash = new URLSearchParams({ errorId: id, ...details }).toString();
  }
  return url.href;
}

export function isSupportLink(link: string): boolean {
  try {
    const { protocol, hostname, username, password } = new URL(link);
    return protocol === "https:" && INVITATION_HOSTS.includes(hostname) && !username && !password;
  } catch {
    return false;
  }
}

export async function openInBrowser(
  method: "open_bug_report" | "open_support",
  url: string,
): Promise<void> {
  if (currentBridge().native) {
    await request(method, { url });
  } else {
    window.open(url, "_blank", "noopener,noreferrer");
  }
}
