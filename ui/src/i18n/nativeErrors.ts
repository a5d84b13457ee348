/**
 * The native side fails in English, and those words are also what the log, a following engineer's
 * app and stored reports carry, so they stay as they are; the page shows them in the driver's
 * language through this table.
 *
 * It holds every failure a driver can meet from the page: by what they do (files chosen, imports
 * and exports, recordings, tracks, setups, goals, references, the engineer link, the overlay
 * server, shortcuts, the windows) or from the world (a full or read-only disk, a missing or damaged
 * file, a network or a peer that fails). It leaves out, in English, what only a fault of the page
 * could cause (a parameter it never sends malformed, a method, page or window it does not have),
 * since a bug report carries those as they are; and what the page never shows, as it says in its
 * own words that the thing failed (a backup archive's inner damage, the updater, the speech model,
 * Discord).
 *
 * Each native text is written as the native side formats it, with its `{}` named. A name stands
 * in the translation where its part goes; `{reason}` is a failure of its own, and is translated
 * in turn.
 */
import { errorText } from "@/base/errors";
import { t, type TextKey } from "./index";

export const NATIVE_TEXTS: Readonly<Record<string, TextKey>> = {
  // Session files and the laps they hold
  "session not found": "error.native.sessionNotFound",
  "this lap has no detailed data": "error.native.noLapData",
  "not a Corvane session file": "sessions.fileError.notSession",
  "the session file is damaged": "sessions.fileError.damaged",
  "the session file is too large": "sessions.fileError.tooLarge",
  "the session file has no laps": "sessions.fileError.noLaps",
  "the session file has no readable laps": "sessions.fileError.noReadableLaps",
  "the session file has two laps with the same id": "sessions.fileError.repeatedLap",
  "this session file is from a newer version of the app: update it to open the file":
    "sessions.fileError.newer",
  // Track files
  "track has too few points": "error.native.trackTooShort",
  "track contains invalid coordinates": "error.native.trackDamaged",
  "invalid track length": "error.native.trackDamaged",
  "sector boundaries must be between 0 and 1": "error.native.trackDamaged",
  "track file is too large": "error.native.trackTooLarge",
  "invalid track file: {reason}": "error.native.notTrackFile",
  "unsupported track schema {schema}": "error.native.trackNewer",
  // Files chosen, read and written
  "not a regular file": "native.file.notRegular",
  "file is too large": "native.file.tooLarge",
  "failed to write whole buffer": "native.file.notWhole",
  "not a text file": "native.file.notText",
  "file access denied": "native.file.denied",
  "file access denied: choose the file in the dialog": "native.file.chooseInDialog",
  "unexpected end of file": "native.file.endsEarly",
  "compressed data expands beyond its limit": "native.file.expandsTooFar",
  "corrupt deflate stream": "native.file.badDeflate",
  "document is too large": "native.file.documentTooLarge",
  "{reason} (os error {code})": "native.file.system",
  // The history
  "this history was saved by an older version and cannot be updated where it is: {reason}":
    "native.history.olderVersion",
  "this history was written by a newer version of Corvane; update Corvane to open it":
    "native.history.newerVersion",
  "this session has no laps": "native.history.noLaps",
  "only completed own sessions can be uploaded": "native.history.ownCompletedOnly",
  "saved lap not found": "native.history.lapNotFound",
  "saved lap not found or ambiguous": "native.history.lapNotFoundOrAmbiguous",
  "stored lap not found": "native.history.storedLapNotFound",
  "these laps cannot be compared": "native.history.notComparable",
  "choose 2–4 distinct laps and 1–6 recorded channels": "native.history.multilapChoice",
  "distance alignment requires ordered lap distance": "native.history.unorderedDistance",
  "invalid or excessive trace data": "native.history.badTrace",
  "lap context must identify game, car and track": "native.history.lapContext",
  "laps must have the same game, car and layout": "native.history.sameLayout",
  "missing or oversized lap data": "native.history.lapData",
  "unreadable lap trace": "native.history.unreadableTrace",
  "choose a game before associating a car or track": "native.history.chooseGame",
  "end the live session before changing its context": "native.history.endLiveFirst",
  "reference context is unknown": "native.history.referenceContext",
  "reference session not found": "native.history.referenceSession",
  // Reference laps
  "saved reference not found": "native.reference.notFound",
  "lap is not an official valid lap": "native.reference.notValid",
  "lap samples are missing or corrupt": "native.reference.samples",
  "reference name must be 1 to 120 characters without control characters": "native.reference.name",
  "session context is incomplete": "native.reference.context",
  // Setups
  "setup not found": "native.setup.notFound",
  "setup library limit reached ({limit})": "native.setup.limit",
  "a saved setup requires an own live session with a known car": "native.setup.needsLiveCar",
  "layout is unknown": "native.setup.layoutUnknown",
  "setup game, car or layout is incompatible": "native.setup.incompatible",
  "setup identity mismatch": "native.setup.identity",
  "setup data is too large": "native.setup.tooLarge",
  "invalid saved setup": "native.setup.invalidSaved",
  "invalid session setup": "native.setup.invalidSession",
  "choose two distinct saved sessions": "native.setup.twoSessions",
  "declared setup no longer matches session context": "native.setup.noLongerMatches",
  "session has no declared setup": "native.setup.noneDeclared",
  "sessions must have the same game, car, layout and session type": "native.setup.sameSessions",
  // Training goals
  "training goal limit reached ({limit})": "native.goals.limit",
  "training goal limit reached ({limit}); local goals were preserved": "native.goals.limitKept",
  "goal not found": "native.goals.notFound",
  "exercise is unavailable for this session": "native.goals.exercise",
  "notes are too long": "native.goals.notes",
  "reference lap not found": "native.goals.referenceLap",
  "section unavailable": "native.goals.section",
  "zone not found": "native.goals.zone",
  "training data is too large": "native.goals.tooLarge",
  "unsupported or invalid training data": "native.goals.invalid",
  // Tracks and track maps
  "track not found": "native.tracks.notFound",
  "track pack is too large": "native.tracks.packTooLarge",
  "invalid track pack: {reason}": "native.tracks.packInvalid",
  "unsupported track pack": "native.tracks.packUnsupported",
  "the track list could not be read": "native.tracks.listUnreadable",
  "this game has no track pack": "native.tracks.noPack",
  "no circuit could be read": "native.tracks.noCircuit",
  // Recordings
  "not a GT7 recording": "native.recording.notGt7",
  "corrupted recording header": "native.recording.header",
  "corrupted recording metadata: {reason}": "native.recording.metadata",
  "invalid recording sample type": "native.recording.sampleType",
  "invalid recording sample: {reason}": "native.recording.sample",
  "recording exceeds replay size limit": "native.recording.tooLarge",
  "the recording is damaged": "native.recording.damaged",
  "unsupported recording version or game": "native.recording.unsupported",
  "the recording could not be read": "native.recording.unreadable",
  "the recording is empty": "native.recording.empty",
  "recording flush: {reason}": "native.recording.flush",
  "recording sample exceeds size limit": "native.recording.sampleTooLarge",
  // The engineer link
  "cannot open the connection: {reason}": "native.link.open",
  "cannot open the connection: this build has no peer link": "native.link.noPeerLink",
  "not connected to a driver": "native.link.noDriver",
  "not connected": "native.link.notConnected",
  "stop sharing your own session first": "native.link.stopSharing",
  "copy unavailable": "native.link.copy",
  "cannot find the relay {relay}": "native.link.relayNotFound",
  "the relay address is not host:port": "native.link.relayAddress",
  "cannot open the UDP port {port}: {reason}": "native.link.udpPort",
  "cannot start a connection": "native.link.start",
  "cannot set up TLS": "native.link.tls",
  "cannot set up the endpoint's key": "native.link.key",
  "timed out": "native.link.timedOut",
  "connection lost": "native.link.lost",
  closed: "native.link.closed",
  "the stream ended": "native.link.streamEnded",
  "the stream is finished": "native.link.streamFinished",
  "no more streams on this connection": "native.link.noStreams",
  "the driver is not reachable right now": "native.link.driverUnreachable",
  "the driver's app did not answer": "native.link.noAnswer",
  "the driver's app does not accept {request} from the engineer": "native.link.notAccepted",
  "not allowed: {request}": "native.link.notAllowed",
  "app data is being updated": "native.link.dataBusy",
  "timed out waiting for app data writes": "native.link.dataWrites",
  "the request is too large to send": "native.link.requestTooLarge",
  "unexpected answer": "native.link.unexpectedAnswer",
  "this is not a Corvane engineer code": "native.link.notACode",
  "invalid code": "native.link.invalidCode",
  "sharing stopped": "native.link.sharingStopped",
  "too far behind": "native.link.tooFarBehind",
  // The overlay server, shortcuts and windows
  "no free port from {port}": "native.desktop.noFreePort",
  "{shortcut} is taken by another program": "native.desktop.shortcutTaken",
  "another program uses {shortcut}": "native.desktop.shortcutUsed",
  "the keyboard has no key {key}": "native.desktop.noKey",
  "this desktop has no global shortcuts": "native.desktop.noShortcuts",
  "a data operation is already running": "native.desktop.dataBusy",
  "engine maintenance: {reason}": "native.desktop.maintenance",
  "could not save window {label}": "native.desktop.saveWindow",
  "could not remember the windows' places: {reason}": "native.desktop.windowPlaces",
  "could not remember the windows' places in time": "native.desktop.windowPlacesLate",
  // Backups
  "backup destination already exists": "native.backup.destinationExists",
  "session writer has a pending journal; retry after saving completes":
    "native.backup.pendingWrites",
  "backup preview expired; choose the file again": "native.backup.previewExpired",
  "too many backup previews; discard a preview first": "native.backup.tooManyPreviews",
  "could not read {file}: {reason}": "native.backup.couldNotRead",
  "database merge rolled back: {reason}": "native.backup.mergeRolledBack",
};

/** The C library's and SQLite's own words, which come inside the native texts as their reason. */
export const SYSTEM_TEXTS: Readonly<Record<string, TextKey>> = {
  "Operation not permitted": "native.system.notPermitted",
  "No such file or directory": "native.system.noSuchFile",
  "Input/output error": "native.system.io",
  "Permission denied": "native.system.permission",
  "File exists": "native.system.exists",
  "Not a directory": "native.system.notFolder",
  "Is a directory": "native.system.isFolder",
  "Too many open files": "native.system.tooManyOpen",
  "File too large": "native.system.fileTooLarge",
  "No space left on device": "native.system.diskFull",
  "Read-only file system": "native.system.readOnly",
  "File name too long": "native.system.nameTooLong",
  "Directory not empty": "native.system.folderNotEmpty",
  "Disk quota exceeded": "native.system.quota",
  "Address already in use": "native.system.addressInUse",
  "Cannot assign requested address": "native.system.addressUnavailable",
  "Network is unreachable": "native.system.networkUnreachable",
  "Connection timed out": "native.system.connectionTimedOut",
  "Connection refused": "native.system.connectionRefused",
  "Connection reset by peer": "native.system.connectionReset",
  "No route to host": "native.system.noRoute",
  "database or disk is full": "native.system.storeFull",
  "disk I/O error": "native.system.storeIo",
  "attempt to write a readonly database": "native.system.storeReadOnly",
  "database is locked": "native.system.storeLocked",
  "unable to open database file": "native.system.storeUnopenable",
  "database disk image is malformed": "native.system.storeDamaged",
  "file is not a database": "native.system.notAStore",
};

const NAME = /\{(\w+)\}/;

interface Form {
  pattern: RegExp;
  names: string[];
  key: TextKey;
  /** How much of the text is fixed words. */
  fixed: number;
}

function formOf(native: string, key: TextKey): Form {
  const parts = native.split(NAME);
  const literals = parts.filter((_, index) => index % 2 === 0);
  const names = parts.filter((_, index) => index % 2 === 1);
  const escaped = literals.map((literal) => literal.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"));
  const fixed = literals.join("").length;
  return { pattern: new RegExp(`^${escaped.join("(.*?)")}$`, "s"), names, key, fixed };
}

const WORDS: ReadonlyMap<string, TextKey> = new Map(
  Object.entries({ ...SYSTEM_TEXTS, ...NATIVE_TEXTS }).filter(([native]) => !NAME.test(native)),
);

/** The form with the most fixed words is the nearest: it is tried first. */
const FORMS: readonly Form[] = Object.entries(NATIVE_TEXTS)
  .map(([native, key]) => formOf(native, key))
  .filter(({ names }) => names.length > 0)
  .sort((a, b) => b.fixed - a.fixed);

function translated(text: string): string {
  const word = WORDS.get(text);
  if (word) {
    return t(word);
  }
  for (const { pattern, names, key } of FORMS) {
    const parts = pattern.exec(text);
    if (parts) {
      const params = Object.fromEntries(
        names.map((name, index) => {
          const part = parts[index + 1] ?? "";
          return [name, name === "reason" ? translated(part) : part];
        }),
      );
      return t(key, params);
    }
  }
  return text;
}

/** The one way the page shows a failure that came from the native side. */
export function nativeErrorText(error: unknown): string {
  return translated(errorText(error));
}
