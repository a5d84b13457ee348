import { create } from "zustand";
import { engineCommand } from "@/bridge/bridge";
import type { EngineSettings } from "@/bridge/methods/engine";
import { DEFAULT_SETTINGS, type Settings } from "./document";
import { readSettings } from "./repair";

const MAX_RECENT_WIDGETS = 8;

/** The keys whose value is a group of settings. */
type Group = {
  [Key in keyof Settings]: Settings[Key] extends Record<string, unknown> | Settings["units"]
    ? Key
    : never;
}[keyof Settings];

/**
 * The settings of this window; every change saves itself. Components select single keys:
 * `useSettings((settings) => settings.units)`. Until `loaded`, these are only the defaults.
 */
export const useSettings = create<Settings & { loaded: boolean }>(() => ({
  ...DEFAULT_SETTINGS,
  loaded: false,
}));

/** Replaces whole keys. */
export function setSettings(changes: Partial<Settings>): void {
  useSettings.setState(changes);
}

/** Changes part of a group: `patchSettings("units", { speed: "mph" })`. */
export function patchSettings<Key extends Group>(key: Key, changes: Partial<Settings[Key]>): void {
  setSettings({ [key]: { ...useSettings.getState()[key], ...changes } });
}

/** Stores the change and hands it to the engine. */
export function patchEngineSettings(changes: Partial<EngineSettings>): void {
  const engine = { ...useSettings.getState().engine, ...changes };
  setSettings({ engine });
  void engineCommand({ type: "setSettings", settings: engine });
}

/** Replaces the settings by a stored document; null stands for "none stored yet". */
export function hydrateSettings(text: string | null, fallbackLanguage: string): void {
  useSettings.setState({ ...readSettings(text, fallbackLanguage), loaded: true });
}

export function toggleFavorite(widgetType: string): void {
  const { favorites } = useSettings.getState();
  const others = favorites.filter((type) => type !== widgetType);
  setSettings({ favorites: others.length < favorites.length ? others : [...others, widgetType] });
}

export function pushRecent(widgetType: string): void {
  const others = useSettings.getState().recent.filter((type) => type !== widgetType);
  setSettings({ recent: [widgetType, ...others].slice(0, MAX_RECENT_WIDGETS) });
}
