/** Keeps the settings of this window and the stored document in step. */
import { saveSettings, tryRequest } from "@/bridge/bridge";
import { onFlush } from "@/bridge/flush";
import { log } from "@/bridge/log";
import { errorText } from "@/base/errors";
import { hydrateSettings, useSettings } from "./store";

const SAVE_DELAY_MS = 400;

let savedText: string | undefined;
let lastSave: Promise<unknown> = Promise.resolve();

function documentText(): string {
  const { loaded, ...settings } = useSettings.getState();
  return JSON.stringify(settings);
}

/**
 * Reads the stored document, and resolves with whether there was an answer. Without one (it is
 * refused during a backup) the settings stay as they are, and the defaults are never saved.
 */
export async function loadSettings(): Promise<boolean> {
  const text = await tryRequest("load_app_settings");
  if (text === undefined) {
    return false;
  }
  hydrateSettings(text, useSettings.getState().language);
  savedText = documentText();
  return true;
}

async function saveIfChanged(): Promise<void> {
  const text = documentText();
  if (useSettings.getState().loaded && text !== savedText) {
    await saveSettings(text);
    savedText = text;
  }
}

/** Saves run one after another, and one that failed does not hold up the next. */
export function saveSettingsNow(): Promise<void> {
  const save = lastSave.then(saveIfChanged, saveIfChanged);
  lastSave = save;
  return save;
}

/** Saves shortly after each change and before the window closes. Returns how to stop. */
export function startSavingSettings(): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const save = () =>
    saveSettingsNow().catch((error) => log("warn", `settings not saved: ${errorText(error)}`));
  const stopWatching = useSettings.subscribe(() => {
    clearTimeout(timer);
    timer = setTimeout(save, SAVE_DELAY_MS);
  });
  const stopFlushing = onFlush(saveSettingsNow);
  return () => {
    clearTimeout(timer);
    stopWatching();
    stopFlushing();
  };
}
