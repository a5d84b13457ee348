import { useState } from "react";
import { Button, ColorInput, Field, NumberInput, Section, Select, TextInput } from "@/controls";
import { currentLanguage, useT } from "@/i18n";
import { openTextFile, saveTextFile } from "@/platform/files";
import { useNavigation } from "@/state/navigation";
import { toast } from "@/state/toasts";
import {
  clearScreen,
  copyScreen,
  renameScreen,
  resizeCanvas,
  setScreenBackground,
} from "../../document/screens";
import { useDocument } from "../../document/store";
import { defaultScreenNames, fillOverlayScreens } from "../../document/templates";
import type { DashboardDocument, Size } from "../../document/types";
import { editDocument } from "../editing";
import {
  DASHBOARD_FILE_SUFFIX,
  dashboardFileText,
  fileNameOf,
  readDashboardFile,
  SCREEN_FILE_SUFFIX,
  screenFileText,
  withImportedScreen,
} from "../exchange";
import { applyTemplate } from "../templateAction";
import { AlertsSection } from "./AlertsSection";

const CANVAS_PRESETS: readonly { size: Size; label: string }[] = [
  { size: { width: 1920, height: 1080 }, label: "1920 × 1080 (16:9)" },
  { size: { width: 2560, height: 1440 }, label: "2560 × 1440 (16:9)" },
  { size: { width: 1920, height: 1200 }, label: "1920 × 1200 (16:10)" },
  { size: { width: 2560, height: 1600 }, label: "2560 × 1600 (16:10)" },
  { size: { width: 1280, height: 720 }, label: "1280 × 720 (16:9)" },
  { size: { width: 2400, height: 1080 }, label: "2400 × 1080 (20:9 · Android)" },
  { size: { width: 2340, height: 1080 }, label: "2340 × 1080 (19.5:9 · iPhone)" },
  { size: { width: 2048, height: 1536 }, label: "2048 × 1536 (4:3 · iPad)" },
];
const CUSTOM = "custom";

function sizeKey({ width, height }: Size): string {
  return `${width}x${height}`;
}

function setCanvas(size: Size): void {
  editDocument("canvas", (doc) => resizeCanvas(doc, size));
}

async function importDashboard(invalid: string, imported: string): Promise<void> {
  const text = await openTextFile();
  if (text === null) {
    return;
  }
  const language = currentLanguage();
  const read = readDashboardFile(text, defaultScreenNames(language));
  if (!read) {
    toast(invalid, "error");
    return;
  }
  const { game } = useDocument.getState();
  editDocument("import", () => fillOverlayScreens(read, language, game));
  toast(imported, "success");
}

async function importScreen(index: number, invalid: string, imported: string): Promise<void> {
  const text = await openTextFile();
  const { doc } = useDocument.getState();
  if (text === null || !doc) {
    return;
  }
  if (!withImportedScreen(doc, index, text)) {
    toast(invalid, "error");
    return;
  }
  editDocument("import screen", (current) => withImportedScreen(current, index, text) ?? current);
  toast(imported, "success");
}

function ScreenSection({ doc, index }: { doc: DashboardDocument; index: number }) {
  const t = useT();
  const screen = doc.screens[index];
  const [target, setTarget] = useState(index === 0 ? 1 : 0);
  if (!screen) {
    return null;
  }
  const others = doc.screens
    .map((other, position) => ({ value: position, label: `${position + 1} · ${other.name}` }))
    .filter(({ value }) => value !== index);
  return (
    <Section title={t("editor.screen")}>
      <Field label={t("editor.name")}>
        <TextInput
          value={screen.name}
          onChange={(name) =>
            editDocument("rename screen", (edited) => renameScreen(edited, index, name))
          }
        />
      </Field>
      <Field label={t("editor.background")}>
        <ColorInput
          value={screen.background}
          allowEmpty
          onChange={(background) =>
            editDocument(
              "background",
              (edited) => setScreenBackground(edited, index, background),
              `bg-${index}`,
            )
          }
        />
      </Field>
      <div className="row">
        <Button icon="RotateCcw" onClick={() => applyTemplate(index, "restore template")}>
          {t("editor.restoreTemplate")}
        </Button>
        <Button
          icon="Eraser"
          variant="danger"
          onClick={() => editDocument("clear screen", (edited) => clearScreen(edited, index))}
        >
          {t("editor.clearScreen")}
        </Button>
      </div>
      <Field label={t("editor.cloneTo")}>
        <div className="row">
          <Select<number> value={target} onChange={setTarget} options={others} />
          <Button
            icon="Copy"
            onClick={() =>
              editDocument("clone screen", (edited) => copyScreen(edited, index, target))
            }
          >
            {t("editor.apply")}
          </Button>
        </div>
      </Field>
      <div className="row">
        <Button
          icon="Upload"
          onClick={() => {
            const text = screenFileText(doc, index);
            if (text) {
              void saveTextFile(fileNameOf(screen.name, SCREEN_FILE_SUFFIX), text);
            }
          }}
        >
          {t("editor.exportScreen")}
        </Button>
        <Button
          icon="Download"
          onClick={() => void importScreen(index, t("editor.invalidFile"), t("editor.imported"))}
        >
          {t("editor.importScreen")}
        </Button>
      </div>
    </Section>
  );
}

function CanvasSection({ doc }: { doc: DashboardDocument }) {
  const t = useT();
  const preset = CANVAS_PRESETS.find(({ size }) => sizeKey(size) === sizeKey(doc.canvas));
  const options = [
    ...CANVAS_PRESETS.map(({ size, label }) => ({ value: sizeKey(size), label })),
    { value: CUSTOM, label: t("editor.custom") },
  ];
  return (
    <Section title={t("editor.canvas")}>
      <Field label={t("editor.resolution")}>
        <Select<string>
          value={preset ? sizeKey(preset.size) : CUSTOM}
          options={options}
          onChange={(value) => {
            const chosen = CANVAS_PRESETS.find(({ size }) => sizeKey(size) === value);
            if (chosen) {
              setCanvas(chosen.size);
            }
          }}
        />
      </Field>
      <div className="panel-grid">
        <Field label="W">
          <NumberInput
            value={doc.canvas.width}
            min={320}
            max={7680}
            integer
            commitOnBlur
            allowEmpty
            onChange={(width) => setCanvas({ ...doc.canvas, width: width ?? doc.canvas.width })}
          />
        </Field>
        <Field label="H">
          <NumberInput
            value={doc.canvas.height}
            min={240}
            max={4320}
            integer
            commitOnBlur
            allowEmpty
            onChange={(height) => setCanvas({ ...doc.canvas, height: height ?? doc.canvas.height })}
          />
        </Field>
      </div>
      <div className="row">
        <Button
          icon="Upload"
          onClick={() =>
            void saveTextFile(
              fileNameOf(doc.name, DASHBOARD_FILE_SUFFIX, "dashboard"),
              dashboardFileText(doc),
            )
          }
        >
          {t("editor.exportDashboard")}
        </Button>
        <Button
          icon="Download"
          onClick={() => void importDashboard(t("editor.invalidFile"), t("editor.imported"))}
        >
          {t("editor.importDashboard")}
        </Button>
      </div>
    </Section>
  );
}

/**
 * The screen and the canvas as a whole. Every change here is made to the document itself, also
 * while the other orientation is being edited.
 */
export function ScreenPanel({ doc }: { doc: DashboardDocument }) {
  const index = useNavigation((navigation) => navigation.screen);
  return (
    <div className="panel-sheet">
      <ScreenSection key={index} doc={doc} index={index} />
      <CanvasSection doc={doc} />
      <AlertsSection doc={doc} />
    </div>
  );
}
