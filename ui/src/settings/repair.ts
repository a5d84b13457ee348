/** Reads stored settings. What cannot be used takes its default; everything else is kept. */
import { isRecord, parseJson } from "@/base/json";
import { clamp, isFiniteNumber } from "@/base/numbers";
import { gameById } from "@/telemetry/games";
import { DEFAULT_SETTINGS, FUEL_WINDOW_LAPS, isPhoneKey, type Settings } from "./document";
import { readManualPitLosses, readMeasuredPitLosses } from "./pitLosses";

const MAX_FLOATING_PANELS = 20;
const PANEL_KEY = /^[a-z][a-z0-9.-]{0,40}$/;

function sameKind(value: unknown, model: unknown): boolean {
  return typeof model === "number" ? isFiniteNumber(value) : typeof value === typeof model;
}

/** `value` wherever it has the shape of `fallback`, and `fallback` wherever it has not. */
function shapedLike(fallback: unknown, value: unknown): unknown {
  if (fallback === null) {
    return isFiniteNumber(value) ? value : null;
  }
  if (Array.isArray(fallback)) {
    const fits = (item: unknown) => fallback.length === 0 || sameKind(item, fallback[0]);
    return Array.isArray(value) && value.every(fits) ? value : fallback;
  }
  if (isRecord(fallback)) {
    const stored = isRecord(value) ? value : {};
    return Object.fromEntries(
      Object.entries(fallback).map(([key, inner]) => [key, shapedLike(inner, stored[key])]),
    );
  }
  return sameKind(value, fallback) ? value : fallback;
}

function readFloatPositions(stored: unknown): Settings["floatPos"] {
  const isFraction = (value: unknown): value is number =>
    isFiniteNumber(value) && value >= 0 && value <= 1;
  const positions: Settings["floatPos"] = {};
  for (const [key, at] of Object.entries(isRecord(stored) ? stored : {}).slice(
    0,
    MAX_FLOATING_PANELS,
  )) {
    if (PANEL_KEY.test(key) && isRecord(at) && isFraction(at.x) && isFraction(at.y)) {
      positions[key] = { x: at.x, y: at.y };
    }
  }
  return positions;
}

/** Earlier versions stored a switch `local`, and later a third output, "both". */
function readVoiceOutput(stored: unknown): Settings["voice"]["output"] {
  const { output, local } = isRecord(stored) ? stored : {};
  const discord =
    output === undefined ? local === false : output === "discord" || output === "both";
  return discord ? "discord" : "app";
}

export function readSettings(text: string | null, fallbackLanguage: string): Settings {
  const parsed = parseJson(text);
  const stored = isRecord(parsed) ? parsed : {};
  const settings = shapedLike(
    { ...DEFAULT_SETTINGS, language: fallbackLanguage },
    stored,
  ) as Settings;
  const { engine, overlay, voice } = settings;
  return {
    ...settings,
    engine: {
      ...engine,
      fuelWindow: clamp(Math.round(engine.fuelWindow), FUEL_WINDOW_LAPS.min, FUEL_WINDOW_LAPS.max),
      engineerLevel: engine.engineerLevel === "essential" ? "essential" : "normal",
    },
    game: gameById(settings.game).id,
    overlay: { ...overlay, phoneKey: isPhoneKey(overlay.phoneKey) ? overlay.phoneKey : "" },
    pitLosses: readMeasuredPitLosses(settings.pitLosses),
    pitLossManual: readManualPitLosses(settings.pitLossManual),
    floatPos: readFloatPositions(stored.floatPos),
    voice: {
      ...voice,
      output: readVoiceOutput(stored.voice),
      lang: voice.lang === "en" ? "en" : "pt-BR",
    },
  };
}
