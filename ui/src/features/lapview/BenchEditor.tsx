import { useState, type DragEvent, type PointerEvent, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { GridLines, GuideLines, SelectionBox } from "@/boxes/BoxMarks";
import { EditorFrame, type Drawer } from "@/boxes/EditorFrame";
import { followDrag } from "@/boxes/followDrag";
import { GridControls } from "@/boxes/GridControls";
import { nudgeOf, snapGrid } from "@/boxes/grid";
import { GUIDE_REACH_PX, moveBox, snap, type Guide } from "@/boxes/moving";
import type { Rect } from "@/boxes/rect";
import type { Handle } from "@/boxes/resizing";
import {
  Button,
  Hint,
  Icon,
  IconButton,
  Segmented,
  useElementSize,
  useKeyCapture,
  isTyping,
} from "@/controls";
import { useT } from "@/i18n";
import type { PanelType } from "@/settings/trackLayout";
import {
  BENCH_WIDTH,
  clampPanel,
  DEFAULT_BENCH,
  lowestBottom,
  newPanel,
  newPanelId,
  PANEL_TYPES,
  resizePanel,
  type BenchPanel,
} from "./bench";
import { BenchLibrary, PANEL_DRAG_TYPE, PANEL_ICONS } from "./BenchLibrary";
import { BenchProperties } from "./BenchProperties";
import { panelTitle } from "./BenchView";
import "./BenchEditor.css";

const MAX_HISTORY = 50;
const CANVAS_PAD_PX = 48;
const ROOM_BELOW = 240;
const MIN_CANVAS_HEIGHT = 700;
const DUPLICATE_OFFSET = 20;

const rectOf = (panel: BenchPanel): Rect => ({
  x: panel.x,
  y: panel.y,
  width: panel.w,
  height: panel.h,
});

interface BenchEditorProps {
  panels: readonly BenchPanel[];
  single: boolean;
  onSave(panels: BenchPanel[]): void;
  onDone(): void;
  render(panel: BenchPanel): ReactNode;
}

export function BenchEditor({ panels: saved, single, onSave, onDone, render }: BenchEditorProps) {
  const t = useT();
  const [history, setHistory] = useState<{ past: BenchPanel[][]; future: BenchPanel[][] }>({
    past: [],
    future: [],
  });
  const [selected, setSelected] = useState<string | null>(null);
  const [preview, setPreview] = useState<{ panel: BenchPanel; guides: Guide[] } | null>(null);
  const [drawer, setDrawer] = useState<Drawer>(null);
  const [tab, setTab] = useState<"properties" | "layers">("properties");
  const [ref, size] = useElementSize();
  const scale = Math.max(0.2, (size.width - CANVAS_PAD_PX) / BENCH_WIDTH);
  const panels = preview
    ? saved.map((panel) => (panel.id === preview.panel.id ? preview.panel : panel))
    : [...saved];
  const canvasHeight = Math.max(lowestBottom(panels) + ROOM_BELOW, MIN_CANVAS_HEIGHT);
  const selection = panels.find((panel) => panel.id === selected);

  function commit(next: BenchPanel[]) {
    setHistory(({ past }) => ({ past: [...past, [...saved]].slice(-MAX_HISTORY), future: [] }));
    onSave(next);
  }
  const replace = (changed: BenchPanel) =>
    commit(saved.map((panel) => (panel.id === changed.id ? changed : panel)));
  function undo() {
    const last = history.past.at(-1);
    if (last) {
      setHistory(({ past, future }) => ({
        past: past.slice(0, -1),
        future: [[...saved], ...future],
      }));
      onSave(last);
    }
  }
  function redo() {
    const next = history.future[0];
    if (next) {
      setHistory(({ past, future }) => ({ past: [...past, [...saved]], future: future.slice(1) }));
      onSave(next);
    }
  }
  function add(type: PanelType, at?: { x: number; y: number }) {
    const panel = newPanel(saved, type, at);
    commit([...saved, panel]);
    setSelected(panel.id);
  }
  function duplicate() {
    if (selection) {
      const copy = clampPanel({
        ...selection,
        id: newPanelId(saved, selection.type),
        x: selection.x + DUPLICATE_OFFSET,
        y: selection.y + DUPLICATE_OFFSET,
      });
      commit([...saved, copy]);
      setSelected(copy.id);
    }
  }
  function remove(id = selected) {
    commit(saved.filter((panel) => panel.id !== id));
    setSelected(null);
  }
  function swap(index: number, other: number) {
    const [one, two] = [saved[index], saved[other]];
    if (one && two) {
      const next = [...saved];
      [next[index], next[other]] = [two, one];
      commit(next);
    }
  }

  useKeyCapture((event) => {
    const command = event.ctrlKey || event.metaKey;
    const key = event.key.toLowerCase();
    if (isTyping(event)) {
      return false;
    }
    if (command && key === "z") {
      if (event.shiftKey) {
        redo();
      } else {
        undo();
      }
      return true;
    }
    if (command && key === "y") {
      redo();
      return true;
    }
    if (!selection) {
      return false;
    }
    if (command && key === "d") {
      duplicate();
      return true;
    }
    if (key === "delete" || key === "backspace") {
      remove();
      return true;
    }
    if (key === "escape") {
      setSelected(null);
      return true;
    }
    const nudge = nudgeOf(event);
    if (nudge) {
      replace(clampPanel({ ...selection, x: selection.x + nudge.x, y: selection.y + nudge.y }));
      return true;
    }
    return false;
  });

  function drag(
    panel: BenchPanel,
    press: PointerEvent,
    change: (
      offset: { x: number; y: number },
      event: globalThis.PointerEvent,
    ) => { panel: BenchPanel; guides: Guide[] },
  ) {
    press.stopPropagation();
    let last: BenchPanel | null = null;
    followDrag(
      press,
      {
        move(offset, event) {
          const moved = change(offset, event);
          last = moved.panel;
          setPreview(moved);
        },
        end(released) {
          setPreview(null);
          if (released && last) {
            replace(last);
          }
        },
      },
      { scale, thresholdPx: 2 },
    );
  }

  function pressPanel(panel: BenchPanel, press: PointerEvent) {
    setSelected(panel.id);
    const neighbours = [
      { x: 0, y: 0, width: BENCH_WIDTH, height: canvasHeight },
      ...saved.filter((other) => other.id !== panel.id).map(rectOf),
    ];
    drag(panel, press, (offset) => {
      const grid = snapGrid();
      const moved = grid
        ? moveBox(rectOf(panel), offset, { grid, neighbours, reach: GUIDE_REACH_PX / scale })
        : {
            rect: {
              ...rectOf(panel),
              x: Math.round(panel.x + offset.x),
              y: Math.round(panel.y + offset.y),
            },
            guides: [],
          };
      const { x, y } = moved.rect;
      return { panel: clampPanel({ ...panel, x, y }), guides: moved.guides };
    });
  }

  function pressHandle(panel: BenchPanel, handle: Handle, press: PointerEvent) {
    drag(panel, press, (offset, event) => ({
      panel: resizePanel(panel, handle, offset, { grid: snapGrid(), keepAspect: event.shiftKey }),
      guides: [],
    }));
  }

  function onDrop(event: DragEvent<HTMLDivElement>) {
    const type = event.dataTransfer.getData(PANEL_DRAG_TYPE) as PanelType;
    if (!PANEL_TYPES.includes(type)) {
      return;
    }
    event.preventDefault();
    const box = event.currentTarget.getBoundingClientRect();
    const grid = snapGrid();
    add(type, {
      x: snap((event.clientX - box.left) / scale, grid),
      y: snap((event.clientY - box.top) / scale, grid),
    });
  }

  const right = (
    <div className="bench-side">
      <Segmented<"properties" | "layers">
        value={tab}
        onChange={setTab}
        options={[
          { value: "properties", label: t("bench.properties") },
          { value: "layers", label: t("bench.layers") },
        ]}
      />
      {tab === "properties" ? (
        <BenchProperties
          panel={selection}
          single={single}
          onChange={replace}
          onDuplicate={duplicate}
          onRemove={() => remove()}
        />
      ) : (
        <ol className="bench-layers">
          {[...saved].reverse().map((panel) => {
            const index = saved.indexOf(panel);
            return (
              <li key={panel.id} className={classNames(panel.id === selected && "selected")}>
                <button
                  type="button"
                  className="bench-layer-name"
                  onClick={() => setSelected(panel.id)}
                >
                  <Icon name={PANEL_ICONS[panel.type]} /> {panel.id} ·{" "}
                  {panelTitle(t, panel, single)}
                </button>
                <IconButton
                  icon="ChevronUp"
                  label={t("bench.forward")}
                  disabled={index === saved.length - 1}
                  onClick={() => swap(index, index + 1)}
                />
                <IconButton
                  icon="ChevronDown"
                  label={t("bench.backward")}
                  disabled={index === 0}
                  onClick={() => swap(index, index - 1)}
                />
                <IconButton
                  icon="Trash2"
                  label={t("bench.remove")}
                  onClick={() => remove(panel.id)}
                />
              </li>
            );
          })}
        </ol>
      )}
    </div>
  );

  return (
    <EditorFrame
      className="bench-editor"
      drawer={drawer}
      onCloseDrawer={() => setDrawer(null)}
      left={<BenchLibrary onAdd={(type) => add(type)} />}
      right={right}
    >
      <div className="bench-toolbar row">
        <IconButton
          icon="LayoutGrid"
          label={t("bench.library")}
          className="drawer-only"
          onClick={() => setDrawer("left")}
        />
        <IconButton
          icon="Undo2"
          label={t("bench.undo")}
          disabled={history.past.length === 0}
          onClick={undo}
        />
        <IconButton
          icon="Redo2"
          label={t("bench.redo")}
          disabled={history.future.length === 0}
          onClick={redo}
        />
        <GridControls />
        <Button icon="RotateCcw" onClick={() => commit([...DEFAULT_BENCH])}>
          {t("bench.restoreDefault")}
        </Button>
        <IconButton
          icon="SlidersHorizontal"
          label={t("bench.properties")}
          className="drawer-only"
          onClick={() => setDrawer("right")}
        />
        <Button variant="primary" icon="Check" onClick={onDone}>
          {t("bench.done")}
        </Button>
      </div>
      <div ref={ref} className="bench-editor-room">
        {saved.length === 0 && <Hint>{t("bench.empty")}</Hint>}
        <div
          className="bench-editor-canvas"
          style={{ width: BENCH_WIDTH * scale, height: canvasHeight * scale }}
          onPointerDown={() => setSelected(null)}
          onDragOver={(event) =>
            event.dataTransfer.types.includes(PANEL_DRAG_TYPE) && event.preventDefault()
          }
          onDrop={onDrop}
        >
          <GridLines scale={scale} />
          {panels.map((panel) => (
            <div
              key={panel.id}
              className="bench-editor-panel"
              data-panel={panel.id}
              style={{
                left: panel.x * scale,
                top: panel.y * scale,
                width: panel.w * scale,
                height: panel.h * scale,
              }}
              onPointerDown={(press) => pressPanel(panel, press)}
            >
              <span className="bench-editor-label">
                <Icon name={PANEL_ICONS[panel.type]} size={14} /> {panelTitle(t, panel, single)}
              </span>
              <div className="bench-editor-content">{render(panel)}</div>
            </div>
          ))}
          {selection && (
            <SelectionBox
              rect={rectOf(selection)}
              scale={scale}
              showSize={Boolean(preview)}
              onHandlePress={(handle, press) => pressHandle(selection, handle, press)}
            />
          )}
          {preview && <GuideLines guides={preview.guides} scale={scale} />}
        </div>
      </div>
    </EditorFrame>
  );
}
