import { Button, Icon, IconButton, Select, tipAttributes } from "@/controls";
import { GridControls } from "@/boxes/GridControls";
import { useT } from "@/i18n";
import { shortcutLabel } from "@/platform/device";
import { setPage, setScreen, useNavigation } from "@/state/navigation";
import { GAMES, type GameId } from "@/telemetry/games";
import { switchGame } from "../document/loading";
import { saveNow } from "../document/saving";
import { redo, undo, useDocument } from "../document/store";
import { GAME_OVERLAY_SCREEN, type DashboardDocument } from "../document/types";
import { useEditor, type Zoom } from "./editorState";
import { OrientationSwitch } from "./OrientationSwitch";
import { SaveState } from "./SaveState";
import { ZOOM_STEPS } from "./scale";

function percent(zoom: number): string {
  return `${Math.round(zoom * 100)} %`;
}

function ZoomSelect() {
  const t = useT();
  const zoom = useEditor((editor) => editor.zoom);
  const steps: Zoom[] = ["fit", ...ZOOM_STEPS];
  if (!steps.includes(zoom)) {
    steps.push(zoom);
  }
  return (
    <Select<string>
      label={t("editor.zoom")}
      value={String(zoom)}
      onChange={(value) => useEditor.setState({ zoom: value === "fit" ? "fit" : Number(value) })}
      options={steps.map((step) => ({
        value: String(step),
        label: step === "fit" ? t("editor.fit") : percent(step),
      }))}
    />
  );
}

function ScreenTabs({ doc }: { doc: DashboardDocument }) {
  const t = useT();
  const current = useNavigation((navigation) => navigation.screen);
  return (
    <div className="editor-screen-tabs row" role="tablist" aria-label={t("editor.screens")}>
      {doc.screens.map((screen, index) => {
        const overlay = index >= GAME_OVERLAY_SCREEN;
        const tip = overlay ? screen.name : `${index + 1} · ${screen.name}`;
        return (
          <button
            key={screen.id}
            type="button"
            role="tab"
            aria-selected={index === current}
            className="editor-screen-tab"
            onClick={() => setScreen(index)}
            {...tipAttributes(tip)}
          >
            {overlay ? (
              <Icon name={index === GAME_OVERLAY_SCREEN ? "Layers" : "Radio"} />
            ) : (
              <>
                <b>{index + 1}</b> <span>{screen.name}</span>
              </>
            )}
          </button>
        );
      })}
    </div>
  );
}

function GameSelect() {
  const t = useT();
  const game = useDocument((state) => state.game);
  const short = GAMES.find((candidate) => candidate.id === game)?.short ?? game;
  return (
    <div className="editor-game row">
      <Icon name="Gamepad2" />
      <Select<GameId>
        label={t("editor.dashboardsOf", { game: short })}
        value={game}
        onChange={(chosen) => void switchGame(chosen).catch(() => undefined)}
        options={GAMES.map((candidate) => ({ value: candidate.id, label: candidate.short }))}
      />
    </div>
  );
}

interface EditorToolbarProps {
  doc: DashboardDocument;
  onVersions(): void;
  onColours(): void;
}

export function EditorToolbar({ doc, onVersions, onColours }: EditorToolbarProps) {
  const t = useT();
  const canUndo = useDocument((state) => state.past.length > 0);
  const canRedo = useDocument((state) => state.future.length > 0);
  const saving = useDocument((state) => state.saving);
  return (
    <div className="editor-toolbar row">
      <IconButton
        icon="Undo2"
        label={`${t("boxes.undo")} (${shortcutLabel("Mod+Z")})`}
        disabled={!canUndo}
        onClick={undo}
      />
      <div className="editor-toolbar-scroll row">
        <ScreenTabs doc={doc} />
        <OrientationSwitch doc={doc} />
        <GameSelect />
        <IconButton
          icon="Redo2"
          label={`${t("boxes.redo")} (${shortcutLabel("Mod+Shift+Z")})`}
          disabled={!canRedo}
          onClick={redo}
        />
        <GridControls />
        <ZoomSelect />
        <span className="editor-toolbar-gap" />
        <SaveState />
        <IconButton
          icon="Save"
          label={`${t("editor.save")} (${shortcutLabel("Mod+S")})`}
          disabled={saving}
          onClick={() => void saveNow().catch(() => undefined)}
        />
      </div>
      <Button icon="ClockArrowLeft" onClick={onVersions}>
        {t("editor.versions")}
      </Button>
      <Button icon="Palette" onClick={onColours}>
        {t("colours.button")}
      </Button>
      <Button variant="primary" icon="Play" onClick={() => setPage("dashboard")}>
        {t("editor.view")}
      </Button>
    </div>
  );
}
