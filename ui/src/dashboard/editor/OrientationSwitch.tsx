import { useEffect } from "react";
import { Button, IconButton } from "@/controls";
import { useT } from "@/i18n";
import { tipAttributes } from "@/controls";
import { isPhone, isTouch } from "@/platform/device";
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
          aria-label={t("editor.rearrange")}
          tip={t("editor.rearrange")}
          onClick={() => editDocument("auto layout", (edited) => resetAltLayout(edited, index))}
        >
          <span className="editor-orientation-label">{t("editor.rearrange")}</span>
        </Button>
      )}
    </div>
  );
}

const PORTRAIT_QUERY = "(orientation: portrait)";

/** On phones and touch screens the editor shows the orientation that the device is held in. */
export function useOrientationFollower(canvasLandscape: boolean): void {
  useEffect(() => {
    if (!isPhone() && !isTouch()) {
      return;
    }
    const portrait = matchMedia(PORTRAIT_QUERY);
    const follow = () => setEditAlt(portrait.matches === canvasLandscape);
    follow();
    portrait.addEventListener("change", follow);
    return () => portrait.removeEventListener("change", follow);
  }, [canvasLandscape]);
}
