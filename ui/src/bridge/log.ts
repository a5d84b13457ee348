import { currentBridge, tryRequest } from "./bridge";
import type { LogLevel } from "./methods/shell";

const MAX_DISTINCT_TEXTS = 500;

const sent = new Set<string>();

/** Writes to the application log: each text once per page load, so a fault cannot flood it. */
export function log(level: LogLevel, message: string): void {
  if (currentBridge().kind === "none" || sent.has(message) || sent.size > MAX_DISTINCT_TEXTS) {
    return;
  }
  sent.add(message);
  void tryRequest("log", { level, message });
}
