/** Pit visits rebuilt from the pit events a session stored, and how their times read. */
import { fixedIn } from "@/telemetry/decimalMark";
import type { SessionEvent } from "@/bridge/methods/report";
import { NO_VALUE } from "@/telemetry/wording";

export interface PitVisit {
  entry: SessionEvent | null;
  /** A pit exit or an interruption; null while the visit is still open. */
  end: SessionEvent | null;
  interrupted: boolean;
}

export function pitVisits(events: readonly SessionEvent[]): PitVisit[] {
  const visits: PitVisit[] = [];
  let open: PitVisit | null = null;
  for (const event of events) {
    if (event.kind === "pitEntry") {
      if (open) {
        visits.push(open);
      }
      open = { entry: event, end: null, interrupted: false };
    } else if (event.kind === "pitExit" || event.kind === "pitInterrupted") {
      const interrupted = event.kind === "pitInterrupted";
      visits.push({ entry: open?.entry ?? null, end: event, interrupted });
      open = null;
    }
  }
  if (open) {
    visits.push(open);
  }
  return visits;
}

export function isComplete(visit: PitVisit): boolean {
  const end = visit.end;
  return Boolean(
    !visit.interrupted &&
    end?.kind === "pitExit" &&
    end.complete &&
    end.durationMs !== null &&
    end.durationMs !== undefined,
  );
}

/** "12.3 s" below a minute, "1:05" from there on, "—" for what is not a duration. */
export function historyDuration(ms: number | null | undefined, language: string): string {
  if (ms === null || ms === undefined || !Number.isFinite(ms) || ms < 0) {
    return NO_VALUE;
  }
  if (ms < 60_000) {
    return `${fixedIn(language, ms / 1000, 1)} s`;
  }
  const whole = Math.floor(ms / 1000);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}
