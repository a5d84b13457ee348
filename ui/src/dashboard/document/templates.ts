/** The built-in screens, and the document that a game starts with. */
import { pick, translate } from "@/i18n";
import { newId } from "@/base/ids";
import { DASHBOARD_SCREENS } from "@/state/navigation";
import { capabilitiesOf, gameById } from "@/telemetry/games";
import { defaultAlerts } from "../alerts/defaults";
import { isUsableInGame, newNode, widgetType } from "../widgets/registry";
import { DEFAULT_CANVAS } from "./geometry";
import { scaleScreen } from "./screens";
import * as rows from "./templateRows";
import {
  SCHEMA_VERSION,
  SCREEN_COUNT,
  type DashboardDocument,
  type DashboardScreen,
  type Size,
  type WidgetNode,
} from "./types";

/** By screen index. */
const TEMPLATES = [
  { id: "race", name: "screen.default.0", rows: rows.RACE_ROWS },
  { id: "qualifying", name: "screen.default.1", rows: rows.QUALIFYING_ROWS },
  { id: "engineering", name: "screen.default.2", rows: rows.ENGINEERING_ROWS },
  { id: "strategy", name: "screen.default.3", rows: rows.STRATEGY_ROWS },
  { id: "gameOverlay", name: "screen.default.4", rows: rows.GAME_OVERLAY_ROWS },
  { id: "streamOverlay", name: "screen.default.5", rows: rows.STREAM_OVERLAY_ROWS },
] as const;

export function defaultScreenNames(language: string): string[] {
  return TEMPLATES.map(({ name }) => translate(language, name));
}

/** A row that the game cannot feed leaves a gap. */
function nodesOf(
  table: readonly rows.TemplateRow[],
  language: string,
  gameId: string,
): WidgetNode[] {
  const nodes: WidgetNode[] = [];
  for (const [alternatives, x, y, width, height, config] of table) {
    const type = alternatives
      .split("|")
      .map(widgetType)
      .find((known) => known && isUsableInGame(known, gameId));
    if (type) {
      const node = newNode(type, x, y, pick(type.name, language));
      nodes.push({
        ...node,
        width,
        height,
        zIndex: nodes.length + 1,
        config: { ...node.config, ...config },
      });
    }
  }
  return nodes;
}

export function templateScreen(index: number, language: string, gameId: string): DashboardScreen {
  const template = TEMPLATES[index] ?? TEMPLATES[0];
  const simRace = template.id === "race" && capabilitiesOf(gameId).simRaceTemplate;
  return {
    id: newId(),
    name: translate(language, template.name),
    nodes: nodesOf(simRace ? rows.SIM_RACE_ROWS : template.rows, language, gameId),
    background: TEMPLATES.indexOf(template) >= DASHBOARD_SCREENS ? "transparent" : "",
    templateId: template.id,
  };
}

export function templateScreenForCanvas(
  index: number,
  language: string,
  canvas: Size,
  gameId: string,
): DashboardScreen {
  return scaleScreen(templateScreen(index, language, gameId), DEFAULT_CANVAS, canvas);
}

/** Gives a document from before the overlay screens existed the ones it lacks. */
export function fillOverlayScreens(
  doc: DashboardDocument,
  language: string,
  gameId: string,
): DashboardDocument {
  if (doc.screens.length < DASHBOARD_SCREENS || doc.screens.length >= SCREEN_COUNT) {
    return doc;
  }
  const screens = TEMPLATES.map(
    (_, index) =>
      doc.screens[index] ?? templateScreenForCanvas(index, language, doc.canvas, gameId),
  );
  return { ...doc, screens };
}

export function defaultDocument(language: string, gameId: string): DashboardDocument {
  return {
    schemaVersion: SCHEMA_VERSION,
    name: `My ${gameById(gameId).short} Dashboard`,
    canvas: DEFAULT_CANVAS,
    screens: TEMPLATES.map((_, index) => templateScreen(index, language, gameId)),
    alerts: defaultAlerts(language, gameId),
    profiles: [],
    updatedAt: Date.now(),
  };
}
