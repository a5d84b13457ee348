/** Where on the rev range the lights and bars react, from the game's alert RPMs or the user's own. */
import { clamp } from "@/base/numbers";
import { live } from "@/telemetry/live";

/** Games that have no alert RPM send zero. */
const MIN_REAL_ALERT_RPM = 500;
const WARNING_SHARE = 0.9;
const FIRST_LIGHT_SHARE = 0.85;
const HEADROOM = 1.06;

export const SHIFT_FLASH_PERIOD_MS = 80;

export interface AlertRpms {
  min: number;
  max: number;
}

/** The game's alert RPMs, or none when the user has set their own. */
export function alertRpms(wanted: boolean): AlertRpms {
  return wanted
    ? { min: live.readId("engine.alertRpmMin"), max: live.readId("engine.alertRpmMax") }
    : { min: NaN, max: NaN };
}

function realOr(alertRpm: number, fallback: number): number {
  return alertRpm > MIN_REAL_ALERT_RPM ? alertRpm : fallback;
}

export function rpmBarScale(alerts: AlertRpms, manualMax: number, manualShift: number | null) {
  const shift = realOr(alerts.max, manualShift ?? 0.92 * manualMax);
  return {
    shift,
    warning: realOr(alerts.min, WARNING_SHARE * shift),
    top: alerts.max > MIN_REAL_ALERT_RPM ? HEADROOM * alerts.max : manualMax,
  };
}

export interface LightRange {
  start: number;
  shift: number;
}

export function shiftLightRange(alerts: AlertRpms, manual: LightRange): LightRange {
  if (!(alerts.max > MIN_REAL_ALERT_RPM)) {
    return manual;
  }
  const warning = realOr(alerts.min, WARNING_SHARE * alerts.max);
  return { start: Math.min(warning, FIRST_LIGHT_SHARE * alerts.max), shift: alerts.max };
}

export function litLights(rpm: number, { start, shift }: LightRange, count: number): number {
  // The nudge keeps rounding from holding a light back at exactly its threshold.
  return Math.floor(clamp((rpm - start) / (shift - start) || 0, 0, 1) * count + 1e-6);
}
