const TOKENS = {
  road: ["--map-road", "#3a3f47"],
  edge: ["--map-edge", "#8b929c"],
  runoff: ["--map-runoff", "#2b323b"],
  wall: ["--map-wall", "#c9564e"],
  kerbA: ["--map-kerb-a", "#d9443b"],
  kerbB: ["--map-kerb-b", "#e8e8e8"],
  grass: ["--map-grass", "#24472d"],
  sand: ["--map-sand", "#85714c"],
  dirt: ["--map-dirt", "#5c4631"],
  label: ["--muted", "#8a8f98"],
} as const;

export type TrackColors = Record<keyof typeof TOKENS, string>;

/** The interface theme's map colours. Forces a style pass, so read them per set-up, not per frame. */
export function readTrackColors(element: Element = document.documentElement): TrackColors {
  const style = getComputedStyle(element);
  const entries = Object.entries(TOKENS).map(([name, [token, fallback]]) => [
    name,
    style.getPropertyValue(token).trim() || fallback,
  ]);
  return Object.fromEntries(entries) as TrackColors;
}
