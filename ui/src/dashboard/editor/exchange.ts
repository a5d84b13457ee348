/**
 * Dashboards and single screens as files. A file that does not read as one changes nothing: the
 * caller gets null and says so.
 */
import { isRecord, parseJson } from "@/base/json";
import { parseDocument, parseScreenFile } from "../document/parse";
import { replaceScreen, scaleScreen } from "../document/screens";
import {
  SCHEMA_VERSION,
  SCREEN_FILE_KIND,
  type DashboardDocument,
  type ScreenFile,
} from "../document/types";

export const DASHBOARD_FILE_SUFFIX = ".kelvra7.json";
export const SCREEN_FILE_SUFFIX = ".gt7screen.json";
const INDENT = 2;

/** Every run of anything but letters, digits, "_" and "-" becomes one "_". */
export function fileNameOf(name: string, suffix: string, fallback = ""): string {
  const safe = name.replaceAll(/[^\p{L}\p{N}_-]+/gu, "_");
  return `${safe.replaceAll("_", "") === "" && fallback ? fallback : safe}${suffix}`;
}

export function dashboardFileText(doc: DashboardDocument): string {
  return JSON.stringify(doc, null, INDENT);
}

export function screenFileText(doc: DashboardDocument, index: number): string | null {
  const screen = doc.screens[index];
  if (!screen) {
    return null;
  }
  const file: ScreenFile = {
    schemaVersion: SCHEMA_VERSION,
    kind: SCREEN_FILE_KIND,
    canvas: doc.canvas,
    screen,
  };
  return JSON.stringify(file, null, INDENT);
}

/**
 * Whether the text holds screens at all. A file without a version is read in the first documents'
 * form, which makes empty screens of any object; taken as a dashboard, a settings file or a screen
 * file would clear every screen.
 */
function holdsScreens(text: string): boolean {
  const stored = parseJson(text);
  if (!isRecord(stored)) {
    return false;
  }
  const { schemaVersion, layouts } = stored;
  const legacy = schemaVersion == null || schemaVersion === 0;
  return !legacy || (isRecord(layouts) && Object.keys(layouts).length > 0);
}

/** The document of a dashboard file, or null when the text is not one. */
export function readDashboardFile(
  text: string,
  screenNames: readonly string[],
): DashboardDocument | null {
  if (!holdsScreens(text)) {
    return null;
  }
  const parsed = parseDocument(text, screenNames);
  return parsed.ok ? { ...parsed.value, updatedAt: Date.now() } : null;
}

/**
 * The document with a screen file in place of one of its screens, stretched from the file's canvas
 * to the document's; the screen keeps its id. Null when the text is not a screen file.
 */
export function withImportedScreen(
  doc: DashboardDocument,
  index: number,
  text: string,
): DashboardDocument | null {
  const parsed = parseScreenFile(text);
  const current = doc.screens[index];
  if (!parsed.ok || !current) {
    return null;
  }
  const { canvas, screen } = parsed.value;
  const scaled = scaleScreen(screen, canvas, doc.canvas);
  return replaceScreen(doc, index, { ...scaled, id: current.id });
}
