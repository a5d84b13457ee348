import { useEffect, useState, type PointerEvent as ReactPointerEvent } from "react";
import { saveDocument, tryRequest } from "@/bridge/bridge";
import { Button } from "@/controls";
import { moveNodes, resizeNode } from "@/dashboard/document/nodes";
import { showDocument, useDocument } from "@/dashboard/document/store";
import type { Rect, Size, WidgetNode } from "@/dashboard/document/types";
import { useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { draggedRect, type DragMode } from "./overlayDrag";
import type { OverlayStage } from "./overlayPage";

const INACTIVITY_MS = 90_000;

const leaveEditMode = () => void tryRequest("overlay_edit", { editing: false });

/** Applies a finished drag to the stored document, without an undo history, and saves it. */
function applyDrag(screen: number, node: WidgetNode, rect: Rect): void {
  const { doc, game } = useDocument.getState();
  if (!doc) {
    return;
  }
  let next = doc;
  if (rect.x !== node.x || rect.y !== node.y) {
    next = moveNodes(next, screen, [node.id], rect.x - node.x, rect.y - node.y);
  }
  if (rect.width !== node.width || rect.height !== node.height) {
    next = resizeNode(next, screen, node.id, { ...rect, x: node.x, y: node.y });
  }
  if (next === doc) {
    return;
  }
  next = { ...next, updatedAt: Date.now() };
  showDocument(next, game);
  saveDocument(JSON.stringify(next), game).catch(() => undefined);
}

interface Drag {
  mode: DragMode;
  pointerX: number;
  pointerY: number;
  rect: Rect;
}

interface GrabBoxProps {
  node: WidgetNode;
  screen: number;
  canvas: Size;
  scale: number;
}

function GrabBox({ node, screen, canvas, scale }: GrabBoxProps) {
  const t = useT();
  const [drag, setDrag] = useState<Drag | null>(null);
  const rect = drag?.rect ?? node;

  const begin = (mode: DragMode) => (event: ReactPointerEvent<HTMLElement>) => {
    event.stopPropagation();
    event.currentTarget.setPointerCapture(event.pointerId);
    setDrag({ mode, pointerX: event.clientX, pointerY: event.clientY, rect: node });
  };
  const follow = (event: ReactPointerEvent<HTMLElement>) => {
    if (drag) {
      const dx = (event.clientX - drag.pointerX) / scale;
      const dy = (event.clientY - drag.pointerY) / scale;
      setDrag({ ...drag, rect: draggedRect(drag.mode, node, dx, dy, canvas) });
    }
  };
  const end = () => {
    if (drag) {
      applyDrag(screen, node, drag.rect);
      setDrag(null);
    }
  };
  return (
    <div
      className="overlay-grab"
      data-node-id={node.id}
      style={{
        left: rect.x * scale,
        top: rect.y * scale,
        width: rect.width * scale,
        height: rect.height * scale,
      }}
      onPointerDown={begin("move")}
      onPointerMove={follow}
      onPointerUp={end}
      onPointerCancel={() => setDrag(null)}
    >
      <span className="overlay-grab-name">{node.name || node.type}</span>
      <button
        type="button"
        className="overlay-grab-size"
        aria-label={t("overlay.edit.resize")}
        onPointerDown={begin("size")}
        onPointerMove={follow}
        onPointerUp={end}
      />
    </div>
  );
}

/** Ends edit mode after 90 s in which the pointer and the keys were left alone, or on Escape. */
function useEditInactivity(): void {
  useEffect(() => {
    let timer = setTimeout(leaveEditMode, INACTIVITY_MS);
    const touched = (event: Event) => {
      clearTimeout(timer);
      timer = setTimeout(leaveEditMode, INACTIVITY_MS);
      if (event instanceof KeyboardEvent && event.key === "Escape") {
        leaveEditMode();
      }
    };
    const kinds = ["pointermove", "pointerdown", "keydown"] as const;
    kinds.forEach((kind) => window.addEventListener(kind, touched));
    return () => {
      clearTimeout(timer);
      kinds.forEach((kind) => window.removeEventListener(kind, touched));
    };
  }, []);
}

interface OverlayEditorProps {
  stage: OverlayStage;
  screen: number;
  scale: number;
  left: number;
  top: number;
}

/** The game overlay's edit mode: a grab box over each widget that may move, and a bar to leave. */
export function OverlayEditor({ stage, screen, scale, left, top }: OverlayEditorProps) {
  const t = useT();
  const key = useSettings((settings) => settings.shortcuts.overlayEdit);
  useEditInactivity();
  const movable = stage.screen.nodes.filter(
    (node) => node.parentId === null && !node.hidden && !node.locked,
  );
  return (
    <div className="overlay-edit">
      <div className="overlay-grabs" style={{ left, top }}>
        {movable.map((node) => (
          <GrabBox key={node.id} node={node} screen={screen} canvas={stage.canvas} scale={scale} />
        ))}
      </div>
      <div className="overlay-edit-bar" role="toolbar" aria-label={t("overlay.edit.title")}>
        <strong>{t("overlay.edit.title")}</strong>
        <span>
          {stage.screen.nodes.length === 0
            ? t("overlay.edit.empty")
            : t("overlay.edit.hint", { key })}
        </span>
        <Button variant="primary" onClick={leaveEditMode}>
          {t("overlay.edit.done")}
        </Button>
      </div>
    </div>
  );
}
