import { clamp } from "@/base/numbers";

type Rgba = [red: number, green: number, blue: number, alpha: number];

/** The channels of a hex colour of 3, 4, 6 or 8 digits; null for any other way to write a colour. */
function parseHex(color: string): Rgba | null {
  const digits = /^#?([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i.exec(color)?.[1];
  if (!digits) {
    return null;
  }
  const full = digits.length <= 4 ? digits.replace(/./g, "$&$&") : digits;
  const byte = (index: number) => parseInt(full.slice(index * 2, index * 2 + 2), 16);
  return [byte(0), byte(1), byte(2), full.length === 8 ? byte(3) / 255 : 1];
}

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
export function backgroundMix(color: string): string {
  return `color-mix(in srgb, ${color} var(--w-bgp, 100%), transparent)`;
}

/** Colours that are not written in hex cannot be blended: the nearer one is taken. */
export function mixColours(from: string, to: string, fraction: number): string {
  const share = clamp(fraction, 0, 1);
  const start = parseHex(from);
  const end = parseHex(to);
  if (!start || !end) {
    return share < 0.5 ? from : to;
  }
  const channel = (index: 0 | 1 | 2) =>
    Math.round(start[index] + (end[index] - start[index]) * share)
      .toString(16)
      .padStart(2, "0");
  return `#${channel(0)}${channel(1)}${channel(2)}`;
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
