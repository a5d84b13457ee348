import { newId } from "@/base/ids";
import { isRecord, parseJson } from "@/base/json";
import { DASHBOARD_SCREENS } from "@/state/navigation";
import { normalizeNodes } from "./normalize";
import { altRectSchema, canvasSchema, documentSchema, nodesSchema, screenSchema } from "./schema";
import { repairParents } from "./tree";
import {
  SCHEMA_VERSION,
  SCREEN_COUNT,
  SCREEN_FILE_KIND,
  type AltLayout,
  type DashboardDocument,
  type DashboardScreen,
  type ScreenFile,
  type Size,
  type WidgetNode,
} from "./types";

export type Parsed<T> = { ok: true; value: T; warnings: string[] } | { ok: false; error: string };

type Stored = Record<string, unknown>;

function withUniqueIds(nodes: readonly WidgetNode[]): WidgetNode[] {
  const taken = new Set<string>();
  return nodes.map((node) => {
    const unique = taken.has(node.id) ? { ...node, id: newId() } : node;
    taken.add(unique.id);
    return unique;
  });
}

/** Reads a list of nodes from outside, such as the clipboard's, dropping what is not a node. */
export function readNodes(stored: unknown): WidgetNode[] {
  return repairParents(withUniqueIds(nodesSchema.parse(stored)));
}

function readAltLayout(stored: Stored, nodes: readonly WidgetNode[]): AltLayout | undefined {
  const entries = nodes.flatMap(({ id }) => {
    const rect = altRectSchema.safeParse(stored[id]);
    return rect.success ? [[id, rect.data] as const] : [];
  });
  return entries.length > 0 ? Object.fromEntries(entries) : undefined;
}

function readScreen(stored: unknown, fallbackName: string, canvas: Size): DashboardScreen {
  const { alt: storedAlt, ...screen } = screenSchema.parse(isRecord(stored) ? stored : {});
  const nodes = normalizeNodes(repairParents(withUniqueIds(screen.nodes)), canvas);
  const alt = readAltLayout(storedAlt, nodes);
  return { ...screen, name: screen.name || fallbackName, nodes, ...(alt && { alt }) };
}

/** The first documents had no version and kept their node lists by name under `layouts`. */
function fromLegacy(old: Stored): Stored {
  const layouts = isRecord(old.layouts) ? Object.entries(old.layouts) : [];
  return {
    schemaVersion: SCHEMA_VERSION,
    name: old.name ?? "Imported dashboard",
    canvas: old.canvas,
    screens: layouts.map(([name, nodes]) => ({ name, nodes })),
    updatedAt: Date.now(),
  };
}

/**
 * Reads a stored or imported document, repairing whatever can be repaired. The result has at least
 * the four viewer screens; `screenNames` names those that have no name of their own.
 */
export function parseDocument(
  text: string,
  screenNames: readonly string[] = [],
): Parsed<DashboardDocument> {
  const stored = parseJson(text);
  if (!isRecord(stored)) {
    return { ok: false, error: stored === undefined ? "not JSON" : "not an object" };
  }
  const isLegacy = stored.schemaVersion == null || stored.schemaVersion === 0;
  const read = documentSchema.safeParse(isLegacy ? fromLegacy(stored) : stored);
  if (!read.success) {
    return { ok: false, error: "schema" };
  }
  const { schemaVersion, name, canvas, theme, screens, alerts, profiles, updatedAt } = read.data;
  if (schemaVersion > SCHEMA_VERSION) {
    return { ok: false, error: "created by a newer version" };
  }
  const screenAt = (screen: unknown, index: number) =>
    readScreen(screen, screenNames[index] ?? `Screen ${index + 1}`, canvas);
  const length = Math.min(SCREEN_COUNT, Math.max(DASHBOARD_SCREENS, screens.length));
  return {
    ok: true,
    warnings: screens.length > SCREEN_COUNT ? ["extra screens ignored"] : [],
    value: {
      schemaVersion: SCHEMA_VERSION,
      name,
      canvas,
      ...(theme && { theme }),
      screens: Array.from({ length }, (_, index) => screenAt(screens[index], index)),
      alerts,
      profiles: profiles.map(({ carCode, screens }) => ({
        carCode,
        screens: screens.slice(0, DASHBOARD_SCREENS).map(screenAt),
      })),
      updatedAt,
    },
  };
}

export function parseScreenFile(text: string): Parsed<ScreenFile> {
  const stored = parseJson(text);
  if (!isRecord(stored) || stored.kind !== SCREEN_FILE_KIND || !isRecord(stored.screen)) {
    return { ok: false, error: stored === undefined ? "not JSON" : "not a screen file" };
  }
  const canvas = canvasSchema.parse(stored.canvas);
  const screen = readScreen(stored.screen, "Imported", canvas);
  return {
    ok: true,
    warnings: [],
    value: { schemaVersion: SCHEMA_VERSION, kind: SCREEN_FILE_KIND, canvas, screen },
  };
}
