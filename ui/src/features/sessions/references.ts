/** Whether a session's laps can be kept as named references, and what a name may be. */
import type { StoredSession } from "@/bridge/methods/sessions";
import { isGameId } from "@/telemetry/games";
import type { LapSummary } from "@/telemetry/records";

export const MAX_REFERENCE_NAME = 120;

// eslint-disable-next-line no-control-regex -- control characters are what it looks for
const CONTROL = /[\u0000-\u001f\u007f-\u009f]/;

function knownPart(key: string | null, prefix: string, unknown: string): boolean {
  if (!key?.startsWith(prefix)) {
    return false;
  }
  const rest = key.slice(prefix.length).trim();
  const lower = rest.toLowerCase();
  return rest.length > 0 && !CONTROL.test(rest) && lower !== "unknown" && lower !== unknown;
}

/** A known game, and a car and a track that each name something real within it. */
export function hasKnownContext(row: Pick<StoredSession, "gameId" | "carKey" | "trackKey">) {
  const game = row.gameId;
  if (!isGameId(game)) {
    return false;
  }
  return (
    knownPart(row.carKey, `${game}:car:`, "unknown car") &&
    knownPart(row.trackKey, `${game}:track:`, "unknown track")
  );
}

/** A name to save is 1 to 120 characters once trimmed, and has no control character at all. */
export function isValidReferenceName(name: string): boolean {
  const length = [...name.trim()].length;
  return length >= 1 && length <= MAX_REFERENCE_NAME && !CONTROL.test(name);
}

/** Official, valid laps with samples, each once. */
export function lapsToSave(laps: readonly LapSummary[]): LapSummary[] {
  const seen = new Set<string>();
  return laps.filter((lap) => {
    const fit = lap.lapId && lap.valid && !lap.estimated && !lap.invalidReason && lap.hasSamples;
    if (!fit || seen.has(lap.lapId)) {
      return false;
    }
    seen.add(lap.lapId);
    return true;
  });
}
