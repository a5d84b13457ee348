/** What a press on the canvas starts: a move, a resize, or a marquee. One drag runs at a time. */
import { followDrag } from "@/boxes/followDrag";
import { snapGrid } from "@/boxes/grid";
import type { Position, Rect } from "@/boxes/rect";
import type { Handle } from "@/boxes/resizing";
import { useNavigation } from "@/state/navigation";
import { boundingBox, rectOf } from "../document/geometry";
import { moveNodes, resizeNode, setRects } from "../document/nodes";
import { lineage, nodesById } from "../document/tree";
import type { DashboardScreen, Size, WidgetNode } from "../document/types";
import { widgetType } from "../widgets/registry";
import { editView, viewedDocument } from "./editing";
import { showDrag, useEditor } from "./editorState";
import {
  guideCandidates,
  inMarquee,
  marqueeRect,
  minimumBox,
  previewMove,
  resizedBox,
  roundedRects,
  startRectsOf,
  stretchAll,
  type DragRules,
} from "./dragging";
import { select, selectedNodes } from "./operations";

/** On screen: a press that moves less than this is a click. */
const MOVE_THRESHOLD_PX = 3;
const DEFAULT_MIN_SIZE: Size = { width: 8, height: 8 };

type Press = Pick<
  PointerEvent,
  "pointerId" | "clientX" | "clientY" | "shiftKey" | "ctrlKey" | "metaKey" | "target"
>;

export interface Stage {
  /** The stage element's place on screen, for canvas coordinates. */
  origin(): Position;
  scale: number;
}

let cancelRunning: (() => void) | null = null;

export function cancelDrag(): void {
  cancelRunning?.();
  cancelRunning = null;
  showDrag(null);
  useEditor.setState({ marquee: null });
}

function minSizeOf(node: WidgetNode): Size {
  return widgetType(node.type)?.minSize ?? DEFAULT_MIN_SIZE;
}

function rulesOf(event: PointerEvent, stage: Stage, canvas: Size): DragRules {
  return {
    grid: snapGrid(),
    scale: stage.scale,
    canvas,
    freely: event.altKey,
    constrained: event.shiftKey,
  };
}

function run(
  press: Press,
  stage: Stage,
  threshold: number,
  drag: Parameters<typeof followDrag>[1],
) {
  cancelRunning = followDrag(press, drag, { scale: stage.scale, thresholdPx: threshold });
}

function startResize(press: Press, stage: Stage, handle: Handle, screen: DashboardScreen) {
  const doc = viewedDocument();
  const selected = selectedNodes();
  const index = useNavigation.getState().screen;
  if (!doc) {
    return;
  }
  const resized = selected.length === 1 ? selected : selected.filter((node) => !node.locked);
  const [single] = resized;
  const box = selected.length === 1 ? single && rectOf(single) : boundingBox(resized);
  if (!box || !single || (selected.length === 1 && single.locked)) {
    return;
  }
  const start = startRectsOf(
    screen.nodes,
    resized.map((node) => node.id),
  );
  const min =
    selected.length === 1
      ? minSizeOf(single)
      : minimumBox(
          box,
          resized.map((node) => ({ rect: node, min: minSizeOf(node) })),
        );
  let last: Rect | null = null;
  run(press, stage, 0, {
    move(offset, event) {
      last = resizedBox(box, handle, offset, min, rulesOf(event, stage, doc.canvas));
      showDrag(stretchAll(start, box, last));
    },
    end(released) {
      const { preview } = useEditor.getState();
      if (released && last && preview) {
        const to = last;
        editView("resize", (edited) =>
          selected.length === 1
            ? resizeNode(edited, index, single.id, to)
            : setRects(edited, index, roundedRects(preview)),
        );
      }
      showDrag(null);
    },
  });
}

function startMove(press: Press, stage: Stage, hit: WidgetNode, exact: WidgetNode) {
  const doc = viewedDocument();
  const index = useNavigation.getState().screen;
  const screen = doc?.screens[index];
  if (!doc || !screen) {
    return;
  }
  const { selection } = useNavigation.getState();
  const toggles =
    press.shiftKey || press.ctrlKey || press.metaKey || useEditor.getState().multiSelect;
  if (toggles) {
    select(
      selection.includes(hit.id) ? selection.filter((id) => id !== hit.id) : [...selection, hit.id],
    );
  } else if (!selection.includes(hit.id) && !selection.includes(exact.id)) {
    select([hit.id]);
  }
  const tops = selectedNodes()
    .filter((node) => !node.locked)
    .map((node) => node.id);
  const [first] = tops;
  if (!first) {
    return;
  }
  const start = startRectsOf(screen.nodes, tops);
  const neighbours = guideCandidates(screen.nodes, start, doc.canvas);
  run(press, stage, MOVE_THRESHOLD_PX, {
    move(offset, event) {
      const { rects, guides } = previewMove(
        tops,
        start,
        neighbours,
        offset,
        rulesOf(event, stage, doc.canvas),
      );
      showDrag(rects, guides);
    },
    end(released) {
      const moved = useEditor.getState().preview?.get(first);
      const from = start.get(first);
      if (released && moved && from) {
        editView("move", (edited) =>
          moveNodes(edited, index, tops, moved.x - from.x, moved.y - from.y),
        );
      }
      showDrag(null);
    },
  });
}

export function canvasPoint(
  press: Pick<PointerEvent, "clientX" | "clientY">,
  stage: Stage,
): Position {
  const origin = stage.origin();
  return {
    x: (press.clientX - origin.x) / stage.scale,
    y: (press.clientY - origin.y) / stage.scale,
  };
}

function startMarquee(press: Press, stage: Stage, screen: DashboardScreen) {
  const base = press.shiftKey ? useNavigation.getState().selection : [];
  select(base);
  const from = canvasPoint(press, stage);
  run(press, stage, 0, {
    move(offset) {
      const marquee = marqueeRect(from, { x: from.x + offset.x, y: from.y + offset.y });
      useEditor.setState({ marquee });
      select([...new Set([...base, ...inMarquee(screen.nodes, marquee)])]);
    },
    end() {
      useEditor.setState({ marquee: null });
    },
  });
}

/** The node under a press, by what the canvas draws. */
function nodeIdAt(target: EventTarget | null): string | undefined {
  const element = target instanceof Element ? target : null;
  return element?.closest<HTMLElement>("[data-node-id]")?.dataset.nodeId;
}

/** The outermost group around a node, or the node itself. */
export function topLevelOf(node: WidgetNode, nodes: readonly WidgetNode[]): WidgetNode {
  return lineage(node, nodesById(nodes))[0] ?? node;
}

type Button = Press & { button: number };

function pressedScreen(press: Button): DashboardScreen | null {
  const screen = viewedDocument()?.screens[useNavigation.getState().screen];
  if (press.button !== 0 || !screen) {
    return null;
  }
  cancelDrag();
  return screen;
}

export function pressHandle(handle: Handle, press: Button, stage: Stage): void {
  const screen = pressedScreen(press);
  if (screen) {
    startResize(press, stage, handle, screen);
  }
}

export function pressStage(press: Button, stage: Stage): void {
  const screen = pressedScreen(press);
  if (!screen) {
    return;
  }
  const nodeId = nodeIdAt(press.target);
  const exact = screen.nodes.find((node) => node.id === nodeId);
  if (exact) {
    startMove(press, stage, topLevelOf(exact, screen.nodes), exact);
  } else {
    startMarquee(press, stage, screen);
  }
}

/** A double click reaches into groups: it selects the very widget under the pointer. */
export function doubleClickStage(target: EventTarget | null): void {
  const nodeId = nodeIdAt(target);
  if (nodeId) {
    select([nodeId]);
  }
}

/** Before the menu opens: a widget that is not selected becomes the selection, as its group. */
export function selectForMenu(target: EventTarget | null): void {
  const screen = viewedDocument()?.screens[useNavigation.getState().screen];
  const exact = screen?.nodes.find((node) => node.id === nodeIdAt(target));
  if (screen && exact && !useNavigation.getState().selection.includes(exact.id)) {
    select([topLevelOf(exact, screen.nodes).id]);
  }
}
