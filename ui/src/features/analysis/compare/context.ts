/** Whether two compared laps were driven in conditions that the store can vouch for. */
import { roundTo } from "@/base/numbers";
import type { ComparisonSide, Pair } from "@/bridge/methods/laps";
import type { SetupItem } from "@/telemetry/records";

export const CONTEXT_ROWS = [
  "game",
  "car",
  "track",
  "sessionType",
  "fuel",
  "setup",
  "contextOrigin",
  "source",
  "gameVersion",
  "bop",
  "weather",
  "tyreCompound",
] as const;

export type ContextRowId = (typeof CONTEXT_ROWS)[number];
export type ContextStatus = "same" | "different" | "unknown";

export interface ContextRow {
  id: ContextRowId;
  status: ContextStatus;
  partial: boolean;
}

export interface SetupDifference {
  key: string;
  a: number | null;
  b: number | null;
}

export type CautionKind =
  "invalid" | "estimated" | "rewind" | "drift" | "offTrack" | "demo" | "replay" | "lateFuel";

export interface Caution {
  side: 0 | 1;
  kind: CautionKind;
}

export interface ComparisonContext {
  rows: ContextRow[];
  differentCount: number;
  unknownCount: number;
  setupDifferences: SetupDifference[];
  cautions: Caution[];
}

const ORIGINS = ["telemetry", "manual", "legacy"];
const SOURCES = ["live", "imported", "demo", "replay"];
const LATE_FUEL_MS = 1000;

/** Compared as recorded: unknown unless both are known texts. */
function compareTexts(a: unknown, b: unknown, allowed?: readonly string[]): ContextStatus {
  const known = (value: unknown): value is string =>
    typeof value === "string" &&
    value !== "" &&
    value !== "unknown" &&
    (!allowed || allowed.includes(value));
  if (!known(a) || !known(b)) {
    return "unknown";
  }
  return a === b ? "same" : "different";
}

function compareFuel([a, b]: Pair<ComparisonSide>): ContextStatus {
  const [fuelA, fuelB] = [a.fuelAtFirstSample, b.fuelAtFirstSample];
  const usable = (
    sample: ComparisonSide["fuelAtFirstSample"],
  ): sample is NonNullable<typeof sample> =>
    sample !== null &&
    Number.isFinite(sample.value) &&
    Number.isFinite(sample.atMs) &&
    sample.value >= 0 &&
    sample.atMs >= 0;
  const sameUnit = Boolean(a.fuelUnit) && a.fuelUnit === b.fuelUnit;
  if (!sameUnit || !usable(fuelA) || !usable(fuelB) || fuelA.atMs !== fuelB.atMs) {
    return "unknown";
  }
  return roundTo(fuelA.value, 1) === roundTo(fuelB.value, 1) ? "same" : "different";
}

/** A usable setup as a map; none when it is empty, has an unknown key, a bad value or a repeat. */
function setupMap(items: readonly SetupItem[] | undefined): Map<string, number> | null {
  if (!items || items.length === 0) {
    return null;
  }
  const map = new Map<string, number>();
  for (const { key, value } of items) {
    if (!key || key === "unknown" || !Number.isFinite(value) || map.has(key)) {
      return null;
    }
    map.set(key, value);
  }
  return map;
}

function compareSetups(sides: Pair<ComparisonSide>) {
  const [a, b] = sides.map((side) => setupMap(side.summary.setup));
  if (!a || !b) {
    return {
      row: { id: "setup" as const, status: "unknown" as const, partial: true },
      differences: [],
    };
  }
  const keys = [...new Set([...a.keys(), ...b.keys()])];
  const differences = keys
    .filter((key) => a.get(key) !== b.get(key))
    .map((key) => ({ key, a: a.get(key) ?? null, b: b.get(key) ?? null }));
  const sameKeys = a.size === b.size && [...a.keys()].every((key) => b.has(key));
  let status: ContextStatus = "unknown";
  if (differences.some((difference) => difference.a !== null && difference.b !== null)) {
    status = "different";
  } else if (sameKeys) {
    status = "same";
  }
  return { row: { id: "setup" as const, status, partial: !sameKeys }, differences };
}

function cautionsOf(side: ComparisonSide, index: 0 | 1): Caution[] {
  const { summary, session, fuelAtFirstSample } = side;
  const kinds: [CautionKind, boolean][] = [
    ["invalid", !summary.valid || Boolean(summary.invalidReason)],
    ["estimated", summary.estimated],
    ["rewind", summary.rewinds > 0],
    ["drift", summary.drift],
    ["offTrack", summary.offTrackEvents > 0],
    ["demo", session.source === "demo"],
    ["replay", session.source === "replay"],
    ["lateFuel", fuelAtFirstSample !== null && fuelAtFirstSample.atMs > LATE_FUEL_MS],
  ];
  return kinds.filter(([, applies]) => applies).map(([kind]) => ({ side: index, kind }));
}

export function comparisonContext(sides: Pair<ComparisonSide>): ComparisonContext {
  const [a, b] = sides;
  const setups = compareSetups(sides);
  const rows: ContextRow[] = [
    { id: "game", status: compareTexts(a.session.gameId, b.session.gameId), partial: false },
    { id: "car", status: compareTexts(a.session.carKey, b.session.carKey), partial: false },
    { id: "track", status: compareTexts(a.session.trackKey, b.session.trackKey), partial: false },
    {
      id: "sessionType",
      status: compareTexts(a.session.sessionType, b.session.sessionType),
      partial: false,
    },
    { id: "fuel", status: compareFuel(sides), partial: false },
    setups.row,
    {
      id: "contextOrigin",
      status: compareTexts(a.session.contextOrigin, b.session.contextOrigin, ORIGINS),
      partial: false,
    },
    {
      id: "source",
      status: compareTexts(a.session.source, b.session.source, SOURCES),
      partial: false,
    },
    ...(["gameVersion", "bop", "weather", "tyreCompound"] as const).map((id) => ({
      id,
      status: "unknown" as const,
      partial: false,
    })),
  ];
  return {
    rows,
    differentCount: rows.filter((row) => row.status === "different").length,
    unknownCount: rows.filter((row) => row.status === "unknown" || row.partial).length,
    setupDifferences: setups.differences,
    cautions: [...cautionsOf(a, 0), ...cautionsOf(b, 1)],
  };
}
