/** The setup the game reports for the car (F1 25), read from the car meta `car.setup`. */

export type LiveSetup = ReadonlyMap<string, number>;

function isEntry(entry: unknown): entry is { key: string; value: number } {
  if (typeof entry !== "object" || entry === null) {
    return false;
  }
  const { key, value } = entry as Record<string, unknown>;
  return typeof key === "string" && typeof value === "number" && Number.isFinite(value);
}

/** Null when the text is not a list or holds no usable entry. */
export function readLiveSetup(text: string | undefined): LiveSetup | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text ?? "");
  } catch {
    return null;
  }
  if (!Array.isArray(parsed)) {
    return null;
  }
  const entries = parsed.filter(isEntry);
  return entries.length > 0 ? new Map(entries.map((entry) => [entry.key, entry.value])) : null;
}

/** The calculator suggests one pressure per axle; the game reports one per tyre. */
const AXLE_PRESSURES: Partial<Record<string, readonly [string, string]>> = {
  tyrePressureFront: ["tyrePressureFL", "tyrePressureFR"],
  tyrePressureRear: ["tyrePressureRL", "tyrePressureRR"],
};

export function liveValue(setup: LiveSetup, key: string): number | undefined {
  const tyres = AXLE_PRESSURES[key];
  if (tyres) {
    const [left, right] = tyres.map((tyre) => setup.get(tyre));
    if (left !== undefined && right !== undefined) {
      return (left + right) / 2;
    }
  }
  return setup.get(key);
}

/** Whether the two differ by more than half a unit of the last decimal shown. */
export function differsAsShown(live: number, suggested: number, digits: number): boolean {
  return Math.abs(live - suggested) > 0.5 * 10 ** -digits;
}
