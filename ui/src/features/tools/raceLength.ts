/** Lap times and race lengths, shared by the fuel calculator and the strategy planner. */

export type RaceMode = "laps" | "time";

export interface RaceLength {
  mode: RaceMode;
  laps: number;
  minutes: number;
  extraLap: boolean;
  lapMs: number;
}

const LAP_TIME = /^(?:(\d+):)?(\d+(?:\.\d+)?)$/;

/** Milliseconds, or null when the text is not a time: "1:30.000", "90.5" and "1,5" are. */
export function parseLapTime(text: string): number | null {
  const match = LAP_TIME.exec(text.trim().replace(",", "."));
  if (!match) {
    return null;
  }
  const [, minutesText, secondsText = ""] = match;
  const seconds = Number(secondsText);
  if (minutesText !== undefined && seconds >= 60) {
    return null;
  }
  return (Number(minutesText ?? 0) * 60 + seconds) * 1000;
}

/** "1:30.000"; the minutes go on past 60. */
export function formatLapTime(timeMs: number): string {
  if (!Number.isFinite(timeMs)) {
    return "—";
  }
  const wholeMs = Math.round(Math.abs(timeMs));
  const sign = timeMs < 0 && wholeMs > 0 ? "-" : "";
  const minutes = Math.floor(wholeMs / 60000);
  const seconds = Math.floor((wholeMs % 60000) / 1000);
  const millis = wholeMs % 1000;
  return `${sign}${minutes}:${String(seconds).padStart(2, "0")}.${String(millis).padStart(3, "0")}`;
}

export function raceLaps(race: RaceLength): number {
  if (race.mode === "laps") {
    return Math.max(0, Math.ceil(race.laps));
  }
  if (!(race.lapMs > 0) || !(race.minutes > 0)) {
    return 0;
  }
  return Math.ceil((race.minutes * 60000) / race.lapMs) + (race.extraLap ? 1 : 0);
}

/** Up to a tenth, with room for the noise of binary fractions: 0.1 x 3 stays 0.3. */
export function roundFuelUp(fuel: number): number {
  return Math.ceil(fuel * 10 - 1e-9) / 10;
}
