import { useEffect, useEffectEvent, useRef, useSyncExternalStore, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { IconButton, isTyping, Select } from "@/controls";
import { useT } from "@/i18n";
import { RATES } from "./clock";
import "./PlayerBar.css";

export interface PlayerState {
  playing: boolean;
  value: number;
  max: number;
  label: string;
  rate: number;
}

/**
 * What the bar plays. Its position changes on every frame, so the bar reads it through `subscribe`
 * and writes it straight into the slider and the label, without a render.
 */
export interface PlayerControls {
  get(): PlayerState;
  subscribe(listener: () => void): () => void;
  toggle(): void;
  restart(): void;
  step(direction: 1 | -1, long: boolean): void;
  seek(value: number): void;
  setRate(rate: number): void;
  /** Offered only when there are corners to step through. */
  cornerStep?: (direction: 1 | -1) => void;
}

interface PlayerBarProps {
  controls: PlayerControls;
  /** After the rate: the sync choice, say. */
  extra?: ReactNode;
  /** While the bench editor is open, its keys are its own. */
  keysOff?: boolean;
  /** Sticks to the bottom of the visible area of the page. */
  docked?: boolean;
}

const ignored = (event: KeyboardEvent) =>
  event.defaultPrevented || event.metaKey || event.ctrlKey || event.altKey || isTyping(event);

export function PlayerBar({ controls, extra, keysOff, docked }: PlayerBarProps) {
  const t = useT();
  const { cornerStep } = controls;
  const playing = useSyncExternalStore(controls.subscribe, () => controls.get().playing);
  const rate = useSyncExternalStore(controls.subscribe, () => controls.get().rate);
  const max = useSyncExternalStore(controls.subscribe, () => controls.get().max);
  const slider = useRef<HTMLInputElement>(null);
  const label = useRef<HTMLSpanElement>(null);

  useEffect(() => {
    const show = () => {
      const state = controls.get();
      if (slider.current && document.activeElement !== slider.current) {
        slider.current.value = String(state.value);
      }
      slider.current?.setAttribute("aria-valuetext", state.label);
      if (label.current && label.current.textContent !== state.label) {
        label.current.textContent = state.label;
      }
    };
    show();
    return controls.subscribe(show);
  }, [controls]);

  const onKey = useEffectEvent((event: KeyboardEvent) => {
    if (keysOff || ignored(event)) {
      return;
    }
    const onButton = event.target instanceof HTMLButtonElement;
    const actions: Partial<Record<string, () => void>> = {
      " ": onButton ? undefined : controls.toggle,
      ArrowRight: () => controls.step(1, event.shiftKey),
      ArrowLeft: () => controls.step(-1, event.shiftKey),
      PageDown: cornerStep && (() => cornerStep(1)),
      PageUp: cornerStep && (() => cornerStep(-1)),
      Home: controls.restart,
    };
    const action = actions[event.key];
    if (action) {
      event.preventDefault();
      action();
    }
  });
  useEffect(() => {
    const listener = (event: KeyboardEvent) => onKey(event);
    window.addEventListener("keydown", listener);
    return () => window.removeEventListener("keydown", listener);
  }, []);

  return (
    <div className={classNames("player-bar", docked && "docked")}>
      <IconButton icon="SkipBack" label={t("player.restart")} onClick={controls.restart} />
      {cornerStep && (
        <IconButton
          icon="ChevronsLeft"
          label={t("player.previousCorner")}
          onClick={() => cornerStep(-1)}
        />
      )}
      <IconButton
        icon="StepBack"
        label={t("player.stepBack")}
        onClick={(event) => controls.step(-1, event.shiftKey)}
      />
      <IconButton
        icon={playing ? "Pause" : "Play"}
        label={t(playing ? "player.pause" : "player.play")}
        className="player-play"
        onClick={controls.toggle}
      />
      <IconButton
        icon="StepForward"
        label={t("player.stepForward")}
        onClick={(event) => controls.step(1, event.shiftKey)}
      />
      {cornerStep && (
        <IconButton
          icon="ChevronsRight"
          label={t("player.nextCorner")}
          onClick={() => cornerStep(1)}
        />
      )}
      <input
        ref={slider}
        type="range"
        className="player-position"
        aria-label={t("player.position")}
        min={0}
        max={Math.max(1, max)}
        step="any"
        defaultValue={0}
        onChange={(event) => controls.seek(Number(event.target.value))}
      />
      <span ref={label} className="player-label mono" />
      <Select
        label={t("player.rate")}
        value={rate}
        onChange={controls.setRate}
        options={RATES.map((choice) => ({ value: choice, label: `${choice}×` }))}
      />
      {extra}
      <span className="player-keys muted">{t("player.keys")}</span>
    </div>
  );
}
