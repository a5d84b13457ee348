import { Button, IconButton } from "@/controls";
import { useT } from "@/i18n";
import { tipAttributes } from "@/controls";
import { useNavigation } from "@/state/navigation";
import { resetAltLayout } from "../document/alternate";
import { isLandscape } from "../document/geometry";
import type { DashboardDocument } from "../document/types";
import { editDocument } from "./editing";
import { setEditAlt, useEditor } from "./editorState";

/** Landscape or portrait: the one the canvas has edits the document, the other its alternate view. */
export function OrientationSwitch({ doc }: { doc: DashboardDocument }) {
  const t = useT();
  const editAlt = useEditor((editor) => editor.editAlt);
  const index = useNavigation((navigation) => navigation.screen);
  const landscape = isLandscape(doc.canvas);
  const showsLandscape = landscape !== editAlt;
  const adjusted = doc.screens[index]?.alt !== undefined;
  const choose = (wantsLandscape: boolean) => setEditAlt(wantsLandscape !== landscape);
  return (
    <div className="editor-orientation row" role="group" aria-label={t("editor.orientation")}>
      <IconButton
        icon="RectangleHorizontal"
        label={t("editor.landscape")}
        active={showsLandscape}
        onClick={() => choose(true)}
      />
      <IconButton
        icon="RectangleVertical"
        label={t("editor.portrait")}
        active={!showsLandscape}
        onClick={() => choose(false)}
      />
      {editAlt && (
        <span
          className="editor-orientation-note"
          {...tipAttributes(t(adjusted ? "editor.adjustedTip" : "editor.automaticTip"))}
        >
          {t(adjusted ? "editor.adjusted" : "editor.automatic")}
        </span>
      )}
      {editAlt && adjusted && (
        <Button
          variant="ghost"
          icon="WandSparkles"
          onClick={() => editDocument("auto layout", (edited) => resetAltLayout(edited, index))}
        >
          {t("editor.rearrange")}
        </Button>
      )}
    </div>
  );
}
