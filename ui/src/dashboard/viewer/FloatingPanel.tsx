import { useRef, useState, type ComponentProps, type PointerEvent } from "react";
import { classNames } from "@/base/classNames";
import { clamp, roundTo } from "@/base/numbers";
import { Icon } from "@/controls";
import { useT } from "@/i18n";
import { setSettings, useSettings } from "@/settings/store";

/** Of the panel's top-left corner, as fractions of the box it floats in. */
interface FloatingPosition {
  x: number;
  y: number;
}

interface Grab {
  pointerX: number;
  pointerY: number;
  panel: DOMRect;
  box: DOMRect;
}

function draggedTo(
  { pointerX, pointerY, panel, box }: Grab,
  event: PointerEvent,
): FloatingPosition {
  const share = (offset: number, length: number, room: number) =>
    roundTo(clamp(offset / room, 0, 1 - length / room) || 0, 4);
  return {
    x: share(panel.left - box.left + event.clientX - pointerX, panel.width, box.width),
    y: share(panel.top - box.top + event.clientY - pointerY, panel.height, box.height),
  };
}

function remember(key: string, position: FloatingPosition | null): void {
  const { [key]: _previous, ...others } = useSettings.getState().floatPos;
  setSettings({ floatPos: position ? { ...others, [key]: position } : others });
}

/** A panel of the viewer that can be dragged by its grip, and stays where it was put. */
export function FloatingPanel({
  positionKey,
  className,
  children,
  ...rest
}: ComponentProps<"div"> & { positionKey: string }) {
  const t = useT();
  const panel = useRef<HTMLDivElement>(null);
  const grab = useRef<Grab | null>(null);
  const [dragged, setDragged] = useState<FloatingPosition | null>(null);
  const remembered = useSettings((settings) => settings.floatPos[positionKey]);
  const position = dragged ?? remembered;

  const pickUp = (event: PointerEvent) => {
    const box = panel.current?.parentElement?.getBoundingClientRect();
    if (panel.current && box) {
      event.currentTarget.setPointerCapture(event.pointerId);
      grab.current = {
        pointerX: event.clientX,
        pointerY: event.clientY,
        panel: panel.current.getBoundingClientRect(),
        box,
      };
    }
  };
  const putDown = () => {
    if (dragged) {
      remember(positionKey, dragged);
    }
    grab.current = null;
    setDragged(null);
  };

  return (
    <div
      ref={panel}
      className={classNames("viewer-panel", className)}
      style={
        position && {
          inset: `${position.y * 100}% auto auto ${position.x * 100}%`,
          transform: "none",
        }
      }
      {...rest}
    >
      <span
        className="viewer-grip"
        title={t("viewer.move")}
        onPointerDown={pickUp}
        onPointerMove={(event) => grab.current && setDragged(draggedTo(grab.current, event))}
        onPointerUp={putDown}
        onPointerCancel={putDown}
        onDoubleClick={() => remember(positionKey, null)}
      >
        <Icon name="GripVertical" size={14} />
      </span>
      {children}
    </div>
  );
}
