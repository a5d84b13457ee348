import { newId } from "@/base/ids";

/** An error that the user saw. Its id joins a problem report to the line in the log. */
export interface Incident {
  id: string;
  message: string;
  where: string;
  occurredAt: string;
}

const MAX_MESSAGE_LENGTH = 600;
const MAX_PLACE_LENGTH = 80;

/** One trimmed line of at most `maxLength` characters. */
export function oneLine(text: string, maxLength: number): string {
  return [...text.replace(/\p{Cc}/gu, " ").trim()].slice(0, maxLength).join("");
}

function describe(error: unknown): string {
  try {
    return error instanceof Error ? `${error.name}: ${error.message}` : String(error);
  } catch {
    return "Unknown error";
  }
}

/** "cv-" and a UUID; where the platform makes none, the home-made id as it is. */
function incidentId(): string {
  const id = newId();
  return id.startsWith("id-") ? id : `cv-${id}`;
}

export function createIncident(error: unknown, where: string): Incident {
  return {
    id: incidentId(),
    message: oneLine(describe(error), MAX_MESSAGE_LENGTH),
    where: oneLine(where, MAX_PLACE_LENGTH),
    occurredAt: new Date().toISOString(),
  };
}
