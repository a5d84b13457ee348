import { pick, type TextPair } from "@/i18n";

export interface SetupLabel extends TextPair {
  unit: string;
  decimals: number;
}

const UNKNOWN_DECIMALS = 2;

const row = (en: string, pt: string, unit = "", decimals = 0): SetupLabel => ({
  en,
  pt,
  unit,
  decimals,
});

/** Every setup view names a parameter through this table; the game's own keys come first. */
export const SETUP_LABELS: Readonly<Record<string, SetupLabel>> = {
  frontWing: row("Front wing", "Asa dianteira"),
  rearWing: row("Rear wing", "Asa traseira"),
  diffOnThrottle: row("Differential on throttle", "Diferencial acelerando", "%"),
  diffOffThrottle: row("Differential off throttle", "Diferencial sem acelerar", "%"),
  frontCamber: row("Front camber", "Cambagem dianteira", "°", 2),
  rearCamber: row("Rear camber", "Cambagem traseira", "°", 2),
  frontToe: row("Front toe", "Convergência dianteira", "°", 2),
  rearToe: row("Rear toe", "Convergência traseira", "°", 2),
  frontSuspension: row("Front suspension", "Suspensão dianteira"),
  rearSuspension: row("Rear suspension", "Suspensão traseira"),
  frontAntiRollBar: row("Front anti-roll bar", "Barra estabilizadora dianteira"),
  rearAntiRollBar: row("Rear anti-roll bar", "Barra estabilizadora traseira"),
  frontRideHeight: row("Front ride height", "Altura dianteira"),
  rearRideHeight: row("Rear ride height", "Altura traseira"),
  brakePressure: row("Brake pressure", "Pressão de freio", "%"),
  brakeBias: row("Front brake bias", "Balanço de freio (frente)", "%"),
  engineBraking: row("Engine braking", "Freio motor", "%"),
  tyrePressureFL: row("Tyre pressure FL", "Pressão pneu DE", "psi", 1),
  tyrePressureFR: row("Tyre pressure FR", "Pressão pneu DD", "psi", 1),
  tyrePressureRL: row("Tyre pressure RL", "Pressão pneu TE", "psi", 1),
  tyrePressureRR: row("Tyre pressure RR", "Pressão pneu TD", "psi", 1),
  tyrePressureFront: row("Front tyre pressure", "Pressão pneus dianteiros", "psi", 1),
  tyrePressureRear: row("Rear tyre pressure", "Pressão pneus traseiros", "psi", 1),
  ballast: row("Ballast", "Lastro"),
  fuelLoad: row("Fuel load", "Combustível", "kg", 1),

  "fz.tyreFront": row("Front tyre pressure", "Pressão pneus dianteiros", "", 1),
  "fz.tyreRear": row("Rear tyre pressure", "Pressão pneus traseiros", "", 1),
  "fz.camberFront": row("Front camber", "Cambagem dianteira", "", 1),
  "fz.camberRear": row("Rear camber", "Cambagem traseira", "", 1),
  "fz.toeFront": row("Front toe", "Convergência dianteira", "", 1),
  "fz.toeRear": row("Rear toe", "Convergência traseira", "", 1),
  "fz.caster": row("Front caster", "Cáster dianteiro", "", 1),
  "fz.arbFront": row("Front anti-roll bar", "Barra estabilizadora dianteira", "", 1),
  "fz.arbRear": row("Rear anti-roll bar", "Barra estabilizadora traseira", "", 1),
  "fz.springFront": row("Front springs", "Molas dianteiras", "", 1),
  "fz.springRear": row("Rear springs", "Molas traseiras", "", 1),
  "fz.reboundFront": row("Front rebound stiffness", "Rigidez de retorno dianteira", "", 1),
  "fz.reboundRear": row("Rear rebound stiffness", "Rigidez de retorno traseira", "", 1),
  "fz.bumpFront": row("Front bump stiffness", "Rigidez de compressão dianteira", "", 1),
  "fz.bumpRear": row("Rear bump stiffness", "Rigidez de compressão traseira", "", 1),
  "fz.diffAccel": row("Differential acceleration", "Diferencial – aceleração"),
  "fz.diffDecel": row("Differential deceleration", "Diferencial – desaceleração"),
  "fz.diffFrontAccel": row("Front diff acceleration", "Diferencial dianteiro – aceleração"),
  "fz.diffFrontDecel": row("Front diff deceleration", "Diferencial dianteiro – desaceleração"),
  "fz.diffRearAccel": row("Rear diff acceleration", "Diferencial traseiro – aceleração"),
  "fz.diffRearDecel": row("Rear diff deceleration", "Diferencial traseiro – desaceleração"),
  "fz.diffCenter": row("Centre balance (to the rear)", "Balanço central (para trás)"),
  "fz.brakeBalance": row("Brake balance (front)", "Balanço de freio (frente)"),
  "fz.brakePressure": row("Brake pressure", "Pressão de freio"),

  "gt7.springFront": row("Front natural frequency", "Frequência natural dianteira", "", 2),
  "gt7.springRear": row("Rear natural frequency", "Frequência natural traseira", "", 2),
  "gt7.compFront": row("Front compression damping", "Amortecimento de compressão dianteiro"),
  "gt7.compRear": row("Rear compression damping", "Amortecimento de compressão traseiro"),
  "gt7.expFront": row("Front expansion damping", "Amortecimento de expansão dianteiro"),
  "gt7.expRear": row("Rear expansion damping", "Amortecimento de expansão traseiro"),
  "gt7.arbFront": row("Front anti-roll bar", "Barra estabilizadora dianteira"),
  "gt7.arbRear": row("Rear anti-roll bar", "Barra estabilizadora traseira"),
  "gt7.camberFront": row("Front camber (negative)", "Cambagem dianteira (negativa)", "", 1),
  "gt7.camberRear": row("Rear camber (negative)", "Cambagem traseira (negativa)", "", 1),
  "gt7.toeFront": row("Front toe", "Convergência dianteira", "", 2),
  "gt7.toeRear": row("Rear toe (+ = toe-in)", "Convergência traseira (+ = para dentro)", "", 2),
  "gt7.lsdFrontInitial": row("Front LSD initial torque", "LSD dianteiro – torque inicial"),
  "gt7.lsdFrontAccel": row("Front LSD acceleration sensitivity", "LSD dianteiro – aceleração"),
  "gt7.lsdFrontBraking": row("Front LSD braking sensitivity", "LSD dianteiro – frenagem"),
  "gt7.lsdInitial": row("LSD initial torque", "LSD – torque inicial"),
  "gt7.lsdAccel": row("LSD acceleration sensitivity", "LSD – sensibilidade na aceleração"),
  "gt7.lsdBraking": row("LSD braking sensitivity", "LSD – sensibilidade na frenagem"),
  "gt7.torqueRear": row("Torque to the rear", "Torque para trás"),
  "gt7.brakeBalance": row("Brake balance", "Balanço de freio"),
};

function labelOf(key: string): SetupLabel | undefined {
  return Object.hasOwn(SETUP_LABELS, key) ? SETUP_LABELS[key] : undefined;
}

export function setupLabel(key: string, language: string): string {
  const label = labelOf(key);
  return label ? pick(label, language) : key;
}

/** The degree and percent signs follow the number; other units come after a space. */
export function withUnit(number: string, unit: string): string {
  if (!unit) {
    return number;
  }
  return unit === "°" || unit === "%" ? number + unit : `${number} ${unit}`;
}

/** In the number format of `locale`, which in Portuguese has a decimal comma. */
export function formatSetupNumber(
  value: number,
  decimals: number,
  unit: string,
  locale = "en-US",
): string {
  if (!Number.isFinite(value)) {
    return "—";
  }
  const digits = { minimumFractionDigits: decimals, maximumFractionDigits: decimals };
  return withUnit(value.toLocaleString(locale, { ...digits, useGrouping: false }), unit);
}

/** A value by its key's own unit and decimals. */
export function formatSetupValue(key: string, value: number, locale = "en-US"): string {
  const label = labelOf(key);
  const decimals = label?.decimals ?? UNKNOWN_DECIMALS;
  return formatSetupNumber(value, decimals, label?.unit ?? "", locale);
}
