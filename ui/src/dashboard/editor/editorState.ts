/** What the editor shows besides the document. Nothing of it is saved. */
import { create } from "zustand";
import { useNavigation } from "@/state/navigation";
import type { Guide } from "@/boxes/moving";
import type { Rect, RectMap } from "../document/types";

export type Zoom = "fit" | number;
export type RightTab = "properties" | "layers" | "screen";

export interface EditorState {
  zoom: Zoom;
  /** Rectangles shown while a drag runs, not yet in the document. */
  preview: RectMap | null;
  guides: readonly Guide[];
  /** The editor's own clipboard, as the JSON text also given to the system. */
  clipboard: string | null;
  rightTab: RightTab;
  /** On touch screens: a tap adds to the selection instead of replacing it. */
  multiSelect: boolean;
  /** Editing the document's other orientation. */
  editAlt: boolean;
  /** The rectangle being drawn to select what it touches. */
  marquee: Rect | null;
}

export const useEditor = create<EditorState>(() => ({
  zoom: "fit",
  preview: null,
  guides: [],
  clipboard: null,
  rightTab: "properties",
  multiSelect: false,
  editAlt: false,
  marquee: null,
}));

/** Switching orientation drops what was selected and dragged there. */
export function setEditAlt(editAlt: boolean): void {
  useEditor.setState({ editAlt, preview: null, guides: [], marquee: null });
  useNavigation.setState({ selection: [] });
}

export function showDrag(preview: RectMap | null, guides: readonly Guide[] = []): void {
  useEditor.setState({ preview, guides });
}
