/** Times as drivers read them. All take milliseconds and show a dash for a missing value. */
import { fixedIn } from "./decimalMark";
import { NO_VALUE } from "./wording";

type Milliseconds = number | null | undefined;

const SECOND_MS = 1000;
const MINUTE_MS = 60 * SECOND_MS;
const HOUR_MS = 60 * MINUTE_MS;

const isKnown = (ms: Milliseconds): ms is number => Number.isFinite(ms);

const padded = (value: number, digits: number) => String(Math.floor(value)).padStart(digits, "0");

function minutesAndSeconds(ms: number): string {
  return `${Math.floor(ms / MINUTE_MS)}:${padded((ms % MINUTE_MS) / SECOND_MS, 2)}`;
}

/** "1:41.874", cut and not rounded, as on a timing screen. */
export function formatLapTime(ms: Milliseconds): string {
  return isKnown(ms) && ms >= 0
    ? `${minutesAndSeconds(ms)}.${padded(ms % SECOND_MS, 3)}`
    : NO_VALUE;
}

/** "+0.671", "−0.117" or "±0.000", in seconds and the language's decimal mark. */
export function formatDelta(ms: Milliseconds, language: string, decimals = 3): string {
  if (!isKnown(ms)) {
    return NO_VALUE;
  }
  const sign = ms > 0 ? "+" : ms < 0 ? "−" : "±";
  return sign + fixedIn(language, Math.abs(ms) / SECOND_MS, decimals);
}

/** The time of day, "14:05". */
export function formatClock(ms: Milliseconds): string {
  if (!isKnown(ms) || ms < 0) {
    return NO_VALUE;
  }
  return `${padded((ms / HOUR_MS) % 24, 2)}:${padded((ms % HOUR_MS) / MINUTE_MS, 2)}`;
}

/** "12.3 s" under a minute, "4:07" from there on. */
export function formatDuration(ms: Milliseconds, language: string): string {
  if (!isKnown(ms)) {
    return NO_VALUE;
  }
  return ms < MINUTE_MS
    ? `${fixedIn(language, Math.max(0, ms) / SECOND_MS, 1)} s`
    : minutesAndSeconds(ms);
}
