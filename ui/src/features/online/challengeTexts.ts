import { translate, type TextKey } from "@/i18n";
import { fixedIn } from "@/telemetry/decimalMark";

/** The challenges panel's texts, by their names under "challenge." in the page's texts. */
type NameUnder<Key> = Key extends `challenge.${infer Name}` ? Name : never;
export type ChallengeTextKey = NameUnder<TextKey>;

const ERROR_CODES: readonly string[] = [
  "ineligibleSession",
  "challengeClosed",
  "invalidPeriod",
  "publicConsentRequired",
  "unknownContext",
  "quota",
];

export function challengeText(language: string, key: ChallengeTextKey): string {
  return translate(language, `challenge.${key}`);
}

export function challengeErrorKey(code: string): ChallengeTextKey {
  return ERROR_CODES.includes(code) ? (code as ChallengeTextKey) : "error";
}

/** 65,123 ms reads 1:05.123. */
export function lapTimeText(ms: number): string {
  const rounded = Math.round(ms);
  const minutes = Math.floor(rounded / 60_000);
  const seconds = ((rounded % 60_000) / 1000).toFixed(3).padStart(6, "0");
  return `${minutes}:${seconds}`;
}

/** A coefficient of variation of 1.5 reads 1.500%, or 1,500% in Portuguese. */
export const consistencyText = (score: number, language: string) =>
  `${fixedIn(language, score, 3)}%`;

/** Unix milliseconds or ISO text; null for anything else. */
export function timeOf(value: unknown): number | null {
  if (typeof value === "number" && Number.isFinite(value)) {
    return value;
  }
  if (typeof value === "string" && value.trim() !== "") {
    const ms = Date.parse(value);
    return Number.isNaN(ms) ? null : ms;
  }
  return null;
}
