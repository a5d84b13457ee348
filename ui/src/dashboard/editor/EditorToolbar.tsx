import { useCallback, useEffect, useRef, useState } from "react";
import { classNames } from "@/base/classNames";
import type { Drawer } from "@/boxes/EditorFrame";
import { Button, Icon, IconButton, Select, tipAttributes } from "@/controls";
import { GridControls } from "@/boxes/GridControls";
import { useT } from "@/i18n";
import { isPhone, shortcutLabel, useIsTouch } from "@/platform/device";
import { useFullscreen } from "@/platform/fullscreen";
import { setPage, setScreen, useNavigation } from "@/state/navigation";
import { GAMES, type GameId } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import { switchGame } from "../document/loading";
import { saveNow } from "../document/saving";
import { redo, undo, useDocument } from "../document/store";
import { GAME_OVERLAY_SCREEN, type DashboardDocument } from "../document/types";
import { useEditor, type Zoom } from "./editorState";
import { OrientationSwitch } from "./OrientationSwitch";
import { SaveState } from "./SaveState";
import { ZOOM_STEPS } from "./scale";

const NOTE_REFRESH_MS = 1000;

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

/** Sample values stand in for telemetry while none flows; it is looked at once a second. */
function PlaceholderNote() {
  const t = useT();
  const [flowing, setFlowing] = useState(live.hasData);
  useEffect(() => {
    const timer = setInterval(() => setFlowing(live.hasData), NOTE_REFRESH_MS);
    return () => clearInterval(timer);
  }, []);
  return (
    !flowing && (
      <span
        className="editor-placeholder-note row wide-only"
        {...tipAttributes(t("editor.placeholdersTip"))}
      >
        <Icon name="FlaskConical" /> {t("editor.placeholders")}
      </span>
    )
  );
}

function FullscreenButton() {
  const t = useT();
  const { on, toggle } = useFullscreen();
  return (
    !isPhone() && (
      <IconButton
        icon={on ? "Minimize" : "Maximize"}
        label={t("editor.fullscreen")}
        onClick={toggle}
      />
    )
  );
}

interface EditorToolbarProps {
  doc: DashboardDocument;
  onVersions(): void;
  onColours(): void;
  onDrawer(drawer: Drawer): void;
}

/** The toolbar's controls one by one, as they stand in a single row. */
function controlsOf(toolbar: HTMLElement): HTMLElement[] {
  return [...toolbar.children]
    .flatMap((child) =>
      child.classList.contains("editor-toolbar-scroll") ? [...child.children] : [child],
    )
    .filter((child): child is HTMLElement => child instanceof HTMLElement)
    .filter((child) => !child.matches(".editor-toolbar-gap, .editor-toolbar-break"))
    .filter((child) => child.getClientRects().length > 0);
}

/** How wide the toolbar must be to hold every control in one row. */
function oneRowWidth(toolbar: HTMLElement): number {
  const style = getComputedStyle(toolbar);
  const controls = controlsOf(toolbar);
  const widths = controls.reduce((sum, control) => sum + control.getBoundingClientRect().width, 0);
  const gaps = Math.max(0, controls.length - 1) * (parseFloat(style.columnGap) || 0);
  return widths + gaps + parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
}

/**
 * Two rows when one would hide controls: every control stays in reach without scrolling sideways.
 * The controls keep their own width in either layout, so the choice cannot swing back and forth.
 */
function useRows() {
  const [twoRows, setTwoRows] = useState(false);
  const watching = useRef<() => void>(null);
  const toolbar = useCallback((element: HTMLDivElement | null) => {
    watching.current?.();
    if (!element) {
      return;
    }
    const measure = () => setTwoRows(oneRowWidth(element) > element.clientWidth + 0.5);
    const sizes = new ResizeObserver(measure);
    const watch = () => {
      sizes.disconnect();
      [element, ...controlsOf(element)].forEach((each) => sizes.observe(each));
      measure();
    };
    // Controls come and go: the placeholder note, the custom grid size, the drawer buttons.
    const changes = new MutationObserver(watch);
    changes.observe(element, { childList: true, subtree: true });
    watch();
    watching.current = () => {
      sizes.disconnect();
      changes.disconnect();
    };
  }, []);
  return { twoRows, toolbar };
}

export function EditorToolbar({ doc, onVersions, onColours, onDrawer }: EditorToolbarProps) {
  const t = useT();
  const { twoRows, toolbar } = useRows();
  const canUndo = useDocument((state) => state.past.length > 0);
  const canRedo = useDocument((state) => state.future.length > 0);
  const saving = useDocument((state) => state.saving);
  const multiSelect = useEditor((editor) => editor.multiSelect);
  const touch = useIsTouch();
  return (
    <div ref={toolbar} className={classNames("editor-toolbar row", twoRows && "two-rows")}>
      <IconButton
        icon="LayoutGrid"
        label={t("boxes.widgets")}
        className="drawer-only"
        onClick={() => onDrawer("left")}
      />
      <Button
        icon="Undo2"
        variant="ghost"
        tip={`${t("boxes.undo")} (${shortcutLabel("Mod+Z")})`}
        disabled={!canUndo}
        onClick={undo}
      >
        {t("boxes.undo")}
      </Button>
      <div className="editor-toolbar-scroll row">
        <ScreenTabs doc={doc} />
        <OrientationSwitch doc={doc} />
        <GameSelect />
        <span className="editor-toolbar-break" />
        <IconButton
          icon="Redo2"
          label={`${t("boxes.redo")} (${shortcutLabel("Mod+Shift+Z")})`}
          disabled={!canRedo}
          onClick={redo}
        />
        <GridControls />
        <ZoomSelect />
        <span className="editor-toolbar-gap" />
        <PlaceholderNote />
        <SaveState />
        <IconButton
          icon="Save"
          label={`${t("editor.save")} (${shortcutLabel("Mod+S")})`}
          disabled={saving}
          onClick={() => void saveNow().catch(() => undefined)}
        />
        <FullscreenButton />
      </div>
      <Button icon="ClockArrowLeft" onClick={onVersions}>
        {t("editor.versions")}
      </Button>
      <Button icon="Palette" onClick={onColours}>
        {t("colours.button")}
      </Button>
      {touch && (
        <IconButton
          icon="SquareDashedMousePointer"
          label={t("editor.multiSelect")}
          active={multiSelect}
          onClick={() => useEditor.setState({ multiSelect: !multiSelect })}
        />
      )}
      <Button icon="SlidersHorizontal" className="drawer-only" onClick={() => onDrawer("right")}>
        {t("boxes.properties")}
      </Button>
      <Button variant="primary" icon="Play" onClick={() => setPage("dashboard")}>
        {t("editor.view")}
      </Button>
    </div>
  );
}
