import {
  useCallback,
  useRef,
  useState,
  type DragEvent,
  type KeyboardEvent,
  type PointerEvent,
} from "react";
import type { Handle } from "@/boxes/resizing";
import { GridLines, GuideLines, SelectionBox } from "@/boxes/BoxMarks";
import { rectStyle, type Position, type Rect } from "@/boxes/rect";
import { classNames } from "@/base/classNames";
import { Button, useElementSize } from "@/controls";
import { useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { useNavigation } from "@/state/navigation";
import { boundingBox } from "../document/geometry";
import { isGroup } from "../document/tree";
import { GAME_OVERLAY_SCREEN, type DashboardDocument, type WidgetNode } from "../document/types";
import { ScreenRenderer } from "../runtime/ScreenRenderer";
import { useRenderContext } from "../runtime/useRenderContext";
import { resolveToken } from "../theme/palette";
import {
  canvasPoint,
  doubleClickStage,
  pressHandle,
  pressStage,
  selectForMenu,
  topLevelOf,
  type Stage,
} from "./canvasPointer";
import { ContextMenu } from "./ContextMenu";
import { useCanvasTouch, type CanvasTouch } from "./useCanvasTouch";
import { viewOf } from "./editing";
import { useEditor } from "./editorState";
import { addWidget, select } from "./operations";
import { canvasScale } from "./scale";
import { applyTemplate } from "./templateAction";
import "./EditorCanvas.css";

/** What the library's items carry when they are dragged. */
export const WIDGET_DRAG_TYPE = "application/x-corvane-widget";

function useBackgroundScale(screen: number): number {
  return useSettings((settings) =>
    screen === GAME_OVERLAY_SCREEN ? settings.overlay.gameOpacity : settings.overlay.bgOpacity,
  );
}

function rectIn(node: WidgetNode, preview: ReadonlyMap<string, Rect> | null): Rect {
  return preview?.get(node.id) ?? node;
}

interface MarksProps {
  nodes: readonly WidgetNode[];
  stage: Stage;
  touch: CanvasTouch;
}

function SelectionMarks({ nodes, stage, touch }: MarksProps) {
  const { scale } = stage;
  const selection = useNavigation((navigation) => navigation.selection);
  const preview = useEditor((editor) => editor.preview);
  const selected = nodes.filter((node) => selection.includes(node.id));
  const single = selected.length === 1 ? selected[0] : undefined;
  const unlocked = selected.filter((node) => !node.locked);
  const box =
    selected.length > 1 ? boundingBox(unlocked.map((node) => rectIn(node, preview))) : null;
  const onHandle = (handle: Handle, press: PointerEvent) => {
    press.stopPropagation();
    // A second finger on a handle pinches, as anywhere else on the canvas.
    if (!touch.press(press.nativeEvent, true)) {
      pressHandle(handle, press.nativeEvent, stage);
    }
  };
  return (
    <>
      {selected.map((node) => (
        <SelectionBox
          key={node.id}
          rect={rectIn(node, preview)}
          scale={scale}
          rotation={node.rotation}
          dashed={isGroup(node)}
          locked={node.locked}
          showSize={node === single}
          onHandlePress={node === single && !node.locked ? onHandle : undefined}
        />
      ))}
      {box && <SelectionBox rect={box} scale={scale} dashed showSize onHandlePress={onHandle} />}
    </>
  );
}

function EmptyScreen({ index }: { index: number }) {
  const t = useT();
  return (
    <div className="editor-empty">
      <h3>{t("editor.emptyTitle")}</h3>
      <p>{t("editor.emptyText")}</p>
      <Button
        variant="primary"
        icon="LayoutTemplate"
        onClick={() => applyTemplate(index, "template")}
      >
        {t("editor.useTemplate")}
      </Button>
    </div>
  );
}

/** The screen being edited, at the chosen zoom, with the marks of what is selected and dragged. */
export function EditorCanvas({ doc }: { doc: DashboardDocument }) {
  const editAlt = useEditor((editor) => editor.editAlt);
  const zoom = useEditor((editor) => editor.zoom);
  const preview = useEditor((editor) => editor.preview);
  const guides = useEditor((editor) => editor.guides);
  const marquee = useEditor((editor) => editor.marquee);
  const index = useNavigation((navigation) => navigation.screen);
  const [measureArea, area] = useElementSize();
  const areaElement = useRef<HTMLDivElement | null>(null);
  const areaRef = useCallback(
    (element: HTMLDivElement | null) => {
      areaElement.current = element;
      return measureArea(element);
    },
    [measureArea],
  );
  const stageRef = useRef<HTMLDivElement>(null);
  const [menuAt, setMenuAt] = useState<Position | null>(null);
  const view = viewOf(doc, editAlt);
  const screen = view.screens[index];
  const scale = canvasScale(zoom, view.canvas, area);
  const backgroundScale = useBackgroundScale(index);
  const context = useRenderContext(doc.theme, {
    editor: true,
    zoom: scale,
    backgroundScale: Math.min(1, backgroundScale),
  });
  const stage: Stage = {
    scale,
    origin() {
      const bounds = stageRef.current?.getBoundingClientRect();
      return { x: bounds?.left ?? 0, y: bounds?.top ?? 0 };
    },
  };
  const touch = useCanvasTouch(areaElement, stage, setMenuAt);
  if (!screen) {
    return <div ref={areaRef} className="editor-area" />;
  }

  const transparent = screen.background === "transparent";
  const background = transparent
    ? undefined
    : resolveToken(screen.background || "$screen", context.theme.palette);

  function acceptsDrag(event: DragEvent) {
    if (event.dataTransfer.types.includes(WIDGET_DRAG_TYPE)) {
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
    }
  }

  function drop(event: DragEvent) {
    const type = event.dataTransfer.getData(WIDGET_DRAG_TYPE);
    if (type) {
      event.preventDefault();
      addWidget(type, canvasPoint(event, stage));
    }
  }

  function keySelects(event: KeyboardEvent) {
    const nodeId = (event.target as HTMLElement).dataset.nodeId;
    const node = screen?.nodes.find((candidate) => candidate.id === nodeId);
    if (screen && node && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      select([topLevelOf(node, screen.nodes).id]);
    }
  }

  const scaled = { width: view.canvas.width * scale, height: view.canvas.height * scale };
  return (
    <div ref={areaRef} className="editor-area">
      <div className="editor-scroll" style={scaled}>
        <div
          ref={stageRef}
          className={classNames("editor-stage", transparent && "transparent")}
          style={{ ...view.canvas, transform: `scale(${scale})`, background }}
          onPointerDown={(event) => {
            if (!touch.press(event.nativeEvent)) {
              pressStage(event.nativeEvent, stage);
            }
          }}
          onDoubleClick={(event) => doubleClickStage(event.target)}
          onContextMenu={(event) => {
            event.preventDefault();
            if (touch.fingersDown()) {
              return;
            }
            selectForMenu(event.target);
            setMenuAt({ x: event.clientX, y: event.clientY });
          }}
          onKeyDown={keySelects}
          onDragOver={acceptsDrag}
          onDragEnter={acceptsDrag}
          onDrop={drop}
        >
          <ScreenRenderer screen={screen} context={context} rects={preview} />
        </div>
        <div className="editor-marks" style={scaled}>
          <GridLines scale={scale} />
          <SelectionMarks nodes={screen.nodes} stage={stage} touch={touch} />
          <GuideLines guides={guides} scale={scale} />
          {marquee && <div className="editor-marquee" style={rectStyle(marquee, scale)} />}
        </div>
        {screen.nodes.length === 0 && <EmptyScreen index={index} />}
        {menuAt && <ContextMenu at={menuAt} onClose={() => setMenuAt(null)} />}
      </div>
    </div>
  );
}
