import type { StoredSession } from "@/bridge/methods/sessions";
import type { SavedSetup, SetupParameter } from "@/bridge/methods/setups";

export const MAX_NAME = 120;
export const MAX_NOTES = 2000;
export const MAX_PARAMETERS = 64;
export const MAX_KEY = 80;
export const MAX_VALUE = 32;
export const MAX_UNIT = 20;

export interface ParameterRow {
  key: string;
  /** As typed: "1,5" is 1.5. */
  value: string;
  unit: string;
}

export interface SetupForm {
  name: string;
  notes: string;
  trackSpecific: boolean;
  parameters: ParameterRow[];
  /** The setup whose name and notes are being changed; null while creating one. */
  editing: string | null;
}

export const emptyRow = (): ParameterRow => ({ key: "", value: "", unit: "" });

export function emptySetupForm(): SetupForm {
  return { name: "", notes: "", trackSpecific: false, parameters: [emptyRow()], editing: null };
}

/** A finite number, reading the first comma as the decimal point; null for anything else. */
export function readParameterValue(text: string): number | null {
  const trimmed = text.trim().replace(",", ".");
  if (!/^[-+]?(\d+\.?\d*|\.\d+)(e[-+]?\d+)?$/i.test(trimmed)) {
    return null;
  }
  const value = Number(trimmed);
  return Number.isFinite(value) ? value : null;
}

export function canSaveSetup(form: SetupForm, hasSource: boolean): boolean {
  if (!form.name.trim() || form.notes.length > MAX_NOTES) {
    return false;
  }
  if (form.editing !== null) {
    return true;
  }
  return (
    hasSource &&
    form.parameters.every((row) => row.key.trim() !== "" && readParameterValue(row.value) !== null)
  );
}

export function parametersOf(form: SetupForm): SetupParameter[] {
  return form.parameters.map((row) => ({
    key: row.key,
    value: readParameterValue(row.value) ?? NaN,
    unit: row.unit,
  }));
}

/** The driver's own recorded sessions of the game with a known car. */
export function sourceSessions(sessions: readonly StoredSession[], gameId: string) {
  return sessions.filter(
    (session) =>
      !session.driver && session.source === "live" && session.gameId === gameId && session.carKey,
  );
}

/** A new setup with the same content, and the first session that can be its source. */
export function duplicateOf(
  setup: SavedSetup,
  sources: readonly StoredSession[],
  copyWord: string,
): { form: SetupForm; sourceId: string | null } {
  const trackSpecific = Boolean(setup.trackKey);
  const source = sources.find(
    (session) =>
      session.carKey === setup.carKey && (!trackSpecific || session.trackKey === setup.trackKey),
  );
  return {
    form: {
      name: `${setup.name} ${copyWord}`.slice(0, MAX_NAME),
      notes: setup.notes,
      trackSpecific,
      parameters: setup.parameters.map((parameter) => ({
        key: parameter.key,
        value: String(parameter.value),
        unit: parameter.unit,
      })),
      editing: null,
    },
    sourceId: source?.id ?? null,
  };
}
