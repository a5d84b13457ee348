import type { ReactNode } from "react";
import { classNames } from "@/base/classNames";
import "./EditorFrame.css";

export type Drawer = "left" | "right" | null;

interface EditorFrameProps {
  left: ReactNode;
  right: ReactNode;
  /** The toolbar and the canvas. Buttons that open a drawer take the class `drawer-only`. */
  children: ReactNode;
  drawer: Drawer;
  onCloseDrawer(): void;
  className?: string;
}

/** A canvas between two side panels, which become drawers over it in a narrow window. */
export function EditorFrame(props: EditorFrameProps) {
  const { left, right, children, drawer, onCloseDrawer, className } = props;
  return (
    <div className={classNames("editor-frame", drawer && `drawer-${drawer}`, className)}>
      <aside className="editor-frame-side left">{left}</aside>
      <div className="editor-frame-centre">{children}</div>
      <aside className="editor-frame-side right">{right}</aside>
      {drawer && <div className="editor-frame-scrim drawer-only" onClick={onCloseDrawer} />}
    </div>
  );
}
