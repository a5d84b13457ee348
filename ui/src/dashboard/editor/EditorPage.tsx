import { useEffect, useState } from "react";
import { EditorFrame, type Drawer } from "@/boxes/EditorFrame";
import { Segmented } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { live } from "@/telemetry/live";
import { isLandscape } from "../document/geometry";
import { useDocument } from "../document/store";
import { cancelDrag } from "./canvasPointer";
import { ColoursDialog } from "./colours/ColoursDialog";
import { EditorCanvas } from "./EditorCanvas";
import { viewOf } from "./editing";
import { EditorToolbar } from "./EditorToolbar";
import { OverlayBars } from "@/features/overlay/OverlayBars";
import { useEditor, type RightTab } from "./editorState";
import { WidgetLibrary } from "./library/WidgetLibrary";
import { LayersPanel } from "./panels/LayersPanel";
import { PropertiesPanel } from "./panels/PropertiesPanel";
import { ScreenPanel } from "./panels/ScreenPanel";
import { useOrientationFollower } from "./OrientationSwitch";
import { PhoneTip } from "./PhoneTip";
import { handleEditorKey } from "./shortcuts";
import { VersionsDialog } from "./versions/VersionsDialog";
import "./EditorPage.css";

const RIGHT_TABS: readonly { value: RightTab; label: TextKey }[] = [
  { value: "properties", label: "boxes.properties" },
  { value: "layers", label: "boxes.layers" },
  { value: "screen", label: "editor.screen" },
];

function RightPanel() {
  const t = useT();
  const tab = useEditor((editor) => editor.rightTab);
  const doc = useDocument((state) => state.doc);
  const editAlt = useEditor((editor) => editor.editAlt);
  const index = useNavigation((navigation) => navigation.screen);
  const screen = doc && viewOf(doc, editAlt).screens[index];
  return (
    <div className="editor-right">
      <Segmented<RightTab>
        variant="tabs"
        value={tab}
        onChange={(rightTab) => useEditor.setState({ rightTab })}
        options={RIGHT_TABS.map(({ value, label }) => ({ value, label: t(label) }))}
      />
      {screen && tab === "properties" && <PropertiesPanel screen={screen} />}
      {screen && tab === "layers" && <LayersPanel screen={screen} />}
      {doc && tab === "screen" && <ScreenPanel doc={doc} />}
    </div>
  );
}

/** While the editor is open: its keys, and sample values for widgets that have no telemetry. */
function useEditorSession(): void {
  useEffect(() => {
    live.setPlaceholders(true);
    window.addEventListener("keydown", handleEditorKey);
    return () => {
      window.removeEventListener("keydown", handleEditorKey);
      live.setPlaceholders(false);
      cancelDrag();
    };
  }, []);
}

export function EditorPage() {
  const doc = useDocument((state) => state.doc);
  const [drawer, setDrawer] = useState<Drawer>(null);
  const [versionsOpen, setVersionsOpen] = useState(false);
  const [coloursOpen, setColoursOpen] = useState(false);
  useEditorSession();
  useOrientationFollower(doc === null || isLandscape(doc.canvas));
  if (!doc) {
    return null;
  }
  return (
    <EditorFrame
      className="editor-page"
      left={<WidgetLibrary onAdded={() => setDrawer(null)} />}
      right={<RightPanel />}
      drawer={drawer}
      onCloseDrawer={() => setDrawer(null)}
    >
      <EditorToolbar
        doc={doc}
        onVersions={() => setVersionsOpen(true)}
        onColours={() => setColoursOpen(true)}
        onDrawer={setDrawer}
      />
      <OverlayBars />
      <PhoneTip />
      <EditorCanvas doc={doc} />
      {versionsOpen && <VersionsDialog onClose={() => setVersionsOpen(false)} />}
      {coloursOpen && <ColoursDialog doc={doc} onClose={() => setColoursOpen(false)} />}
    </EditorFrame>
  );
}
