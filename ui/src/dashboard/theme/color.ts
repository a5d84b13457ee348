import { memoized } from "@/base/memo";
import { clamp } from "@/base/numbers";

type Rgba = readonly [red: number, green: number, blue: number, alpha: number];

/** Colours are mixed and faded on every frame, but come from a palette of a few dozen. */
const KNOWN_COLOURS = 512;
/** A ramp between two colours has at most 256 steps on its way. */
const KNOWN_MIXES = 4096;

/** The channels of a hex colour of 3, 4, 6 or 8 digits; null for any other way to write a colour. */
function readHex(color: string): Rgba | null {
  const digits = /^#?([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i.exec(color)?.[1];
  if (!digits) {
    return null;
  }
  const full = digits.length <= 4 ? digits.replace(/./g, "$&$&") : digits;
  const byte = (index: number) => parseInt(full.slice(index * 2, index * 2 + 2), 16);
  return [byte(0), byte(1), byte(2), full.length === 8 ? byte(3) / 255 : 1];
}

const parseHex = memoized(KNOWN_COLOURS, readHex);

/** "#rrggbb", by the channels packed into one number. */
const hexOf = memoized(KNOWN_MIXES, (rgb: number) => `#${rgb.toString(16).padStart(6, "0")}`);

export function withAlpha(color: string, alpha: number): string {
  const rgba = parseHex(color);
  const opacity = Number.isFinite(alpha) ? clamp(alpha * (rgba?.[3] ?? 1), 0, 1) : 1;
  if (rgba) {
    return `rgba(${rgba[0]}, ${rgba[1]}, ${rgba[2]}, ${opacity})`;
  }
  return opacity === 1
    ? color
    : `color-mix(in srgb, ${color} ${Math.round(opacity * 100)}%, transparent)`;
}

/** The colour as see-through as the background of the widget it is used in. */
export const backgroundMix = memoized(
  KNOWN_COLOURS,
  (color: string) => `color-mix(in srgb, ${color} var(--w-bgp, 100%), transparent)`,
);

/** Colours that are not written in hex cannot be blended: the nearer one is taken. */
export function mixColours(from: string, to: string, fraction: number): string {
  const share = clamp(fraction, 0, 1);
  const start = parseHex(from);
  const end = parseHex(to);
  if (!start || !end) {
    return share < 0.5 ? from : to;
  }
  const red = Math.round(start[0] + (end[0] - start[0]) * share);
  const green = Math.round(start[1] + (end[1] - start[1]) * share);
  const blue = Math.round(start[2] + (end[2] - start[2]) * share);
  return hexOf((red << 16) | (green << 8) | blue);
}

/** The colour at `fraction` of the way along `stops`, or `missing` without a fraction or stops. */
export function colourRamp(fraction: number, stops: readonly string[], missing: string): string {
  if (!Number.isFinite(fraction)) {
    return missing;
  }
  const position = clamp(fraction, 0, 1) * (stops.length - 1);
  const index = Math.floor(position);
  const from = stops[index] ?? missing;
  return mixColours(from, stops[index + 1] ?? from, position - index);
}
