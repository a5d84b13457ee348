/** Typed lap times and race lengths, shared by the fuel calculator and the strategy planner. */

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
