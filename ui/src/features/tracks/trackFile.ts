import type { TrackListItem } from "@/telemetry/records";

/** Every run of characters other than letters, digits, "_" and "-" becomes one "_". */
export function exportFileName(trackName: string): string {
  return `${trackName.replace(/[^\p{L}\p{N}_-]+/gu, "_")}.corvanetrack.json`;
}

/** The track file made from the list, for when the native side cannot give its own. */
export function trackFileOf(track: TrackListItem): string {
  const file = {
    schemaVersion: 1,
    id: track.id,
    name: track.name,
    layout: track.layout,
    created: track.created,
    sampleCount: track.sampleCount,
    lengthM: track.lengthM,
    points: track.points,
    sectors: track.sectors,
    source: "telemetry",
  };
  return JSON.stringify(file, null, 2);
}
