import { currentLanguage, t } from "@/i18n";
import { toast } from "@/state/toasts";
import { replaceScreen } from "../document/screens";
import { useDocument } from "../document/store";
import { templateScreenForCanvas } from "../document/templates";
import { editDocument } from "./editing";

/** Fills a screen from its template, on the document's own canvas, keeping its id and name. */
export function applyTemplate(index: number, label: "template" | "restore template"): void {
  const { game } = useDocument.getState();
  editDocument(label, (doc) => {
    const current = doc.screens[index];
    if (!current) {
      return doc;
    }
    const built = templateScreenForCanvas(index, currentLanguage(), doc.canvas, game);
    return replaceScreen(doc, index, { ...built, id: current.id, name: current.name });
  });
  toast(t("editor.restoreTemplate"), "success");
}
