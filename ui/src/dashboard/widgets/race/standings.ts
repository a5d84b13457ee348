import type { Translate } from "@/i18n";
import type { CarStanding } from "@/telemetry/records";
import { fixedIn } from "@/telemetry/decimalMark";
import { NO_VALUE } from "@/telemetry/wording";

export type NameStyle = "last" | "full" | "code";

export interface TowerWindow {
  rows: number;
  focus: "me" | "top";
  pinLeader: boolean;
}

const MINUTE_MS = 60_000;

/** "+1.234", "−3.200", and from a minute on "+75.4". */
export function formatGap(gapMs: number | null, language: string): string {
  if (gapMs === null) {
    return NO_VALUE;
  }
  const sizeMs = Math.abs(gapMs);
  return (gapMs < 0 ? "−" : "+") + fixedIn(language, sizeMs / 1000, sizeMs < MINUTE_MS ? 3 : 1);
}

export function gapToLeader(
  car: CarStanding,
  t: Translate,
  lappedKey: "tower.lapsDown" | "widget.tower.lapsDown",
  language: string,
): string {
  if (car.position === 1) {
    return t("tower.leader");
  }
  return car.lapsDown ? t(lappedKey, { n: car.lapsDown }) : formatGap(car.gapMs, language);
}

/** Negative for a car ahead. Without gaps on the road, as in qualifying, best laps are compared. */
export function gapToPlayerMs(car: CarStanding, player: CarStanding | undefined): number | null {
  if (car.gapMs != null && player?.gapMs != null && !car.lapsDown && !player.lapsDown) {
    return car.gapMs - player.gapMs;
  }
  return car.bestLapMs && player?.bestLapMs ? car.bestLapMs - player.bestLapMs : null;
}

export function driverName(name: string, style: NameStyle): string {
  const surname = name.trim().split(/\s+/).at(-1) ?? "";
  const styled = {
    full: name.trim(),
    last: surname,
    code: [...surname].slice(0, 3).join("").toUpperCase(),
  };
  return styled[style] || NO_VALUE;
}

export function pitState(car: CarStanding, t: Translate): string {
  if (car.out) {
    return t("tower.out");
  }
  return car.inPit ? "PIT" : "";
}

/** The cars that a tower has room for; null is the break between the leader and the rest. */
export function towerRows(
  standings: readonly CarStanding[],
  { rows, focus, pinLeader }: TowerWindow,
): (CarStanding | null)[] {
  const cars = standings.filter((car) => car.position > 0);
  const playerIndex = focus === "me" ? cars.findIndex((car) => car.player) : -1;
  const start = Math.max(0, Math.min(cars.length - rows, playerIndex - Math.floor((rows - 1) / 2)));
  if (!pinLeader || start === 0) {
    return cars.slice(start, start + rows);
  }
  // In a short tower the two rows given up for the leader must not be the driver's own.
  const resume = Math.min(start + 2, playerIndex);
  return [...cars.slice(0, 1), null, ...cars.slice(resume, resume + rows - 2)];
}
