/** What the editor does to the selected widgets of the screen being edited. */
import { pick } from "@/i18n";
import { currentLanguage } from "@/i18n";
import { snap } from "@/boxes/moving";
import type { Position } from "@/boxes/rect";
import { snapGrid } from "@/boxes/grid";
import { pushRecent } from "@/settings/store";
import { useNavigation } from "@/state/navigation";
import {
  alignNodes,
  distributeNodes,
  groupNodes,
  MIN_NODES_TO_DISTRIBUTE,
  MIN_NODES_TO_GROUP,
  reorderNodes,
  ungroupNode,
  type Alignment,
  type Direction,
  type Restack,
} from "../document/arrange";
import {
  addClones,
  addNodes,
  deleteNodes,
  duplicateNodes,
  moveNodes,
  patchNodes,
  type NodePatch,
} from "../document/nodes";
import { isGroup, withDescendants } from "../document/tree";
import type { DashboardDocument, WidgetNode } from "../document/types";
import { newNode, widgetType } from "../widgets/registry";
import { clipboardText, readClipboard } from "./clipboard";
import { editView, viewedScreen } from "./editing";
import { useEditor } from "./editorState";

const PASTE_OFFSET = 24;

function screenIndex(): number {
  return useNavigation.getState().screen;
}

export function select(selection: readonly string[]): void {
  useNavigation.setState({ selection });
}

/** The selected nodes that are on the screen being edited. */
export function selectedNodes(): WidgetNode[] {
  const { selection } = useNavigation.getState();
  return viewedScreen()?.nodes.filter((node) => selection.includes(node.id)) ?? [];
}

function selectedIds(): string[] {
  return selectedNodes().map((node) => node.id);
}

/** Edits the screen being edited and selects what the edit names, if it names anything. */
function editScreen(
  label: string,
  change: (doc: DashboardDocument, screen: number) => DashboardDocument | Created,
): void {
  let created: string[] | undefined;
  editView(label, (doc) => {
    const result = change(doc, screenIndex());
    if ("doc" in result) {
      created = result.ids;
      return result.doc;
    }
    return result;
  });
  if (created) {
    select(created);
  }
}

interface Created {
  doc: DashboardDocument;
  ids: string[];
}

/** Adds a widget centred on `centre`, or on the canvas; its corner snaps to the grid. */
export function addWidget(typeId: string, centre?: Position): void {
  const type = widgetType(typeId);
  const screen = viewedScreen();
  if (!type || !screen) {
    return;
  }
  const name = pick(type.name, currentLanguage());
  editScreen("add", (doc, index) => {
    const { width, height } = type.defaultSize;
    const at = centre ?? { x: doc.canvas.width / 2, y: doc.canvas.height / 2 };
    const grid = centre ? snapGrid() : 0;
    const node = newNode(type, snap(at.x - width / 2, grid), snap(at.y - height / 2, grid), name);
    return { doc: addNodes(doc, index, [node]), ids: [node.id] };
  });
  pushRecent(typeId);
}

export function deleteSelection(): void {
  const ids = selectedIds();
  if (ids.length > 0) {
    editScreen("delete", (doc, index) => ({ doc: deleteNodes(doc, index, ids), ids: [] }));
  }
}

export function duplicateSelection(): void {
  const ids = selectedIds();
  if (ids.length > 0) {
    editScreen("duplicate", (doc, index) => duplicateNodes(doc, index, ids));
  }
}

function withTheirDescendants(nodes: readonly WidgetNode[], ids: readonly string[]) {
  const taken = withDescendants(nodes, ids);
  return nodes.filter((node) => taken.has(node.id));
}

function putOnClipboard(nodes: readonly WidgetNode[]): void {
  const text = clipboardText(nodes);
  useEditor.setState({ clipboard: text });
  // The editor's own clipboard is what pasting reads; the system's is a courtesy.
  navigator.clipboard?.writeText(text).catch(() => undefined);
}

export function copySelection(): void {
  const ids = selectedIds();
  const screen = viewedScreen();
  if (screen && ids.length > 0) {
    putOnClipboard(withTheirDescendants(screen.nodes, ids));
  }
}

export function cutSelection(): void {
  copySelection();
  deleteSelection();
}

/** The pasted copies take the clipboard's place, so that pasting again moves on by the offset. */
export function paste(): void {
  const nodes = readClipboard(useEditor.getState().clipboard);
  if (!nodes || !viewedScreen()) {
    return;
  }
  let pasted: WidgetNode[] = [];
  editScreen("paste", (doc, index) => {
    const created = addClones(doc, index, nodes, PASTE_OFFSET);
    const copies = created.doc.screens[index]?.nodes ?? [];
    pasted = withTheirDescendants(copies, created.ids);
    return created;
  });
  if (pasted.length > 0) {
    useEditor.setState({ clipboard: clipboardText(pasted) });
  }
}

export function nudge(dx: number, dy: number): void {
  const ids = selectedNodes()
    .filter((node) => !node.locked)
    .map((node) => node.id);
  if (ids.length > 0) {
    editScreen("nudge", (doc, index) => moveNodes(doc, index, ids, dx, dy));
  }
}

function patchSelection(label: string, patch: NodePatch): void {
  const ids = selectedIds();
  if (ids.length > 0) {
    editScreen(label, (doc, index) =>
      patchNodes(doc, index, new Map(ids.map((id) => [id, patch]))),
    );
  }
}

export function anySelected(test: (node: WidgetNode) => boolean): boolean {
  return selectedNodes().some(test);
}

/** Unlocks all when any is locked, else locks all. */
export function toggleLocked(): void {
  const locked = !anySelected((node) => node.locked);
  patchSelection(locked ? "lock" : "unlock", { locked });
}

/** Shows all when any is hidden, else hides all. */
export function toggleHidden(): void {
  const hidden = !anySelected((node) => node.hidden);
  patchSelection(hidden ? "hide" : "show", { hidden });
}

export function reorder(how: Restack, ids = selectedIds()): void {
  if (ids.length > 0) {
    editScreen("reorder", (doc, index) => reorderNodes(doc, index, ids, how));
  }
}

export function canGroup(): boolean {
  return selectedNodes().filter((node) => node.parentId === null).length >= MIN_NODES_TO_GROUP;
}

export function group(name: string): void {
  const ids = selectedIds();
  if (canGroup()) {
    editScreen("group", (doc, index) => groupNodes(doc, index, ids, name));
  }
}

export function ungroup(): void {
  const chosen = selectedNodes().find(isGroup);
  const screen = viewedScreen();
  if (chosen && screen) {
    const children = screen.nodes.filter((node) => node.parentId === chosen.id);
    editScreen("ungroup", (doc, index) => ({
      doc: ungroupNode(doc, index, chosen.id),
      ids: children.map((node) => node.id),
    }));
  }
}

export function align(alignment: Alignment): void {
  const ids = selectedIds();
  if (ids.length > 0) {
    editScreen("align", (doc, index) =>
      alignNodes(doc, index, ids, alignment, { x: 0, y: 0, ...doc.canvas }),
    );
  }
}

export function canDistribute(): boolean {
  return selectedNodes().filter((node) => !node.locked).length >= MIN_NODES_TO_DISTRIBUTE;
}

export function distribute(direction: Direction): void {
  const ids = selectedIds();
  if (canDistribute()) {
    editScreen("distribute", (doc, index) => distributeNodes(doc, index, ids, direction));
  }
}

export function selectAll(): void {
  const screen = viewedScreen();
  if (screen) {
    select(screen.nodes.filter((node) => node.parentId === null).map((node) => node.id));
  }
}
