/**
 * How the editor changes the document. Edits of widgets go to what the canvas shows, which in the
 * other orientation is the document's alternate view; the result is merged back into the document.
 * Whatever replaces the document or a screen, or changes the canvas, goes to the document itself:
 * the merge would keep the old canvas and the old rectangles.
 */
import { useNavigation } from "@/state/navigation";
import { alternateDocument, mergeAlternateEdit } from "../document/alternate";
import { commit, useDocument } from "../document/store";
import type { DashboardDocument, DashboardScreen } from "../document/types";
import { useEditor } from "./editorState";

type Change = (doc: DashboardDocument) => DashboardDocument;

export function viewOf(doc: DashboardDocument, editAlt: boolean): DashboardDocument {
  return editAlt ? alternateDocument(doc) : doc;
}

/** The document as the canvas shows it now, or null before one is loaded. */
export function viewedDocument(): DashboardDocument | null {
  const { doc } = useDocument.getState();
  return doc && viewOf(doc, useEditor.getState().editAlt);
}

export function viewedScreen(): DashboardScreen | null {
  return viewedDocument()?.screens[useNavigation.getState().screen] ?? null;
}

/** One undo step made on what the canvas shows. */
export function editView(label: string, change: Change, mergeKey?: string): void {
  const { editAlt } = useEditor.getState();
  commit(
    label,
    (doc) => {
      if (!editAlt) {
        return change(doc);
      }
      const before = alternateDocument(doc);
      const after = change(before);
      return after === before ? doc : mergeAlternateEdit(doc, before, after);
    },
    mergeKey,
  );
}

/** One undo step made on the document itself, whichever orientation is being edited. */
export function editDocument(label: string, change: Change, mergeKey?: string): void {
  commit(label, change, mergeKey);
}
