/**
 * The native side fails in English words, which a driver meets in toasts. These are the ones a
 * driver can cause, in the driver's language; any other is shown as it came.
 */
import { errorText } from "@/base/errors";
import { t, type TextKey } from "./index";

const WORDS: Readonly<Record<string, TextKey>> = {
  "session not found": "error.native.sessionNotFound",
  "this lap has no detailed data": "error.native.noLapData",
  "not a Corvane session file": "sessions.fileError.notSession",
  "the session file is damaged": "sessions.fileError.damaged",
  "the session file is too large": "sessions.fileError.tooLarge",
  "the session file has no laps": "sessions.fileError.noLaps",
  "the session file has no readable laps": "sessions.fileError.noReadableLaps",
  "this session file is from a newer version of the app: update it to open the file":
    "sessions.fileError.newer",
  "track has too few points": "error.native.trackTooShort",
  "track contains invalid coordinates": "error.native.trackDamaged",
  "invalid track length": "error.native.trackDamaged",
  "sector boundaries must be between 0 and 1": "error.native.trackDamaged",
  "track file is too large": "error.native.trackTooLarge",
};

/** Failures whose end names what was wrong in the reader's own terms. */
const OPENINGS: readonly (readonly [opening: string, key: TextKey])[] = [
  ["invalid track file: ", "error.native.notTrackFile"],
  ["unsupported track schema ", "error.native.trackNewer"],
];

export function nativeErrorText(error: unknown): string {
  const text = errorText(error);
  const key = Object.hasOwn(WORDS, text)
    ? WORDS[text]
    : OPENINGS.find(([opening]) => text.startsWith(opening))?.[1];
  return key ? t(key) : text;
}
