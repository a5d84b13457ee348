export type CarShape = "formula" | "prototype" | "gt" | "touring" | "stock";

/** Tried in this order: a "Cup Series" car is a stock car before it is a cup GT. */
const SHAPE_PATTERNS: [CarShape, RegExp][] = [
  ["stock", /nascar|stock\s?car|cup series|xfinity|truck series|supercars?\b|v8 supercar/i],
  [
    "formula",
    /formula|\bf[1-4]\b|\bfr\b|f3000|super ?formula|\bsf\d{2}\b|indy|dallara|single.?seater|open.?wheel|\bfw\d{2}|\bsf\d|formula e|\bfe\b|f1500|red bull racing|\brb\d{2}\b|mclaren mcl|ferrari sf|mercedes w\d{2}/i,
  ],
  [
    "prototype",
    /lmp\d?|hypercar|\blmh\b|\blmdh\b|\bgtp\b|\bdpi\b|prototype|gr\.1|group c|\b919\b|ts0\d0|gr010|\br18\b|\b963\b|499p|v-series|9x8|\bvgt\b|vision gran turismo/i,
  ],
  [
    "gt",
    /\bgt[1-4]\b|\bgte\b|\bgtlm\b|\bgtd\b|gt500|gt300|gr\.[34]|\brsr\b|\bcup\b|gt cup|challenge|trofeo|\bgt\b|\bgts\b/i,
  ],
  ["touring", /\btcr\b|touring|btcc|wtcr|\bdtm\b|gr\.b|rally|\bwrc\b|\bstcc\b/i],
];

/** The outline that suits a car, judged by its class or, without one, by its name. */
export function carShapeOf(carClass = "", carName = ""): CarShape {
  const description = carClass.trim() || carName;
  return SHAPE_PATTERNS.find(([, pattern]) => pattern.test(description))?.[0] ?? "gt";
}
