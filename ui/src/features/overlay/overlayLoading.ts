/** Keeps an overlay page's settings and dashboards in step with what the app has stored. */
import { connectBridge, tryRequest } from "@/bridge/bridge";
import { onEvent } from "@/bridge/events";
import { readStoredDocument } from "@/dashboard/document/loading";
import { showDocument } from "@/dashboard/document/store";
import { browserLanguage } from "@/i18n";
import { hydrateSettings, useSettings } from "@/settings/store";
import { reloadIntervalMs, type OverlayPlace } from "./overlayPage";

/** Reads the settings, then the game's dashboards. What is shown stays when a read fails. */
export function overlayLoader(): () => Promise<void> {
  let settingsText: string | null | undefined;
  let shown: { text: string | null; game: string } | undefined;
  let loading = false;

  async function load(): Promise<void> {
    const text = await tryRequest("load_app_settings");
    if (text !== undefined && text !== settingsText) {
      hydrateSettings(text, browserLanguage());
      settingsText = text;
    }
    const { game } = useSettings.getState();
    const docText = await tryRequest("load_document", { game });
    if (docText === undefined || (shown?.text === docText && shown.game === game)) {
      return;
    }
    shown = { text: docText, game };
    showDocument(readStoredDocument(docText, game).doc, game);
  }

  // A load asked for while one runs is dropped.
  return async () => {
    if (loading) {
      return;
    }
    loading = true;
    try {
      await load();
    } finally {
      loading = false;
    }
  };
}

/** Loads now and then again and again; `loaded` comes after the first load. Returns how to stop. */
export function followStoredState(place: OverlayPlace, loaded: () => void): () => void {
  const load = overlayLoader();
  let stopped = false;
  let timer: ReturnType<typeof setInterval> | undefined;
  const stops: (() => void)[] = [];
  void connectBridge()
    .then(load)
    .finally(() => {
      if (stopped) {
        return;
      }
      loaded();
      timer = setInterval(() => void load(), reloadIntervalMs(place));
      if (place.native) {
        stops.push(onEvent("synced", () => void load()));
      }
    });
  return () => {
    stopped = true;
    clearInterval(timer);
    stops.forEach((stop) => stop());
  };
}
