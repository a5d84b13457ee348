export const WHEELS = ["fl", "fr", "rl", "rr"] as const;
export type Wheel = (typeof WHEELS)[number];

export const WHEEL_NAMES = {
  fl: { en: "FL", pt: "DE" },
  fr: { en: "FR", pt: "DD" },
  rl: { en: "RL", pt: "TE" },
  rr: { en: "RR", pt: "TD" },
} as const;

/** The four channels of a pattern such as "tyres.*.slip", in the order of `WHEELS`. */
export function wheelChannels(pattern: string): string[] {
  return WHEELS.map((wheel) => pattern.replace("*", wheel));
}
