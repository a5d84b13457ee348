/** How components follow the live store without rendering once per frame. */
import { useCallback, useEffect, useEffectEvent, useSyncExternalStore } from "react";
import { useStore } from "zustand";
import { useSettings } from "@/settings/store";
import { currentGameStore } from "@/telemetry/currentGame";
import { gameById, type Game } from "@/telemetry/games";
import { live, type LiveTelemetryStore, type LiveTopic } from "@/telemetry/live";
import { ticker } from "@/telemetry/ticker";

type SlowTopic = Exclude<LiveTopic, "frame">;

const STALENESS_POLL_MS = 250;

/**
 * The live `status`, `session`, `meta`, `tracks`, `standings` or `placeholders`. With `select`, only
 * a part of it, and the component renders only when that part changes; it must not build an object.
 */
export function useLive<Topic extends SlowTopic, Part = LiveTelemetryStore[Topic]>(
  topic: Topic,
  select?: (value: LiveTelemetryStore[Topic]) => Part,
): Part {
  const subscribe = useCallback((changed: () => void) => live.subscribe(topic, changed), [topic]);
  return useSyncExternalStore(subscribe, () =>
    select ? select(live[topic]) : (live[topic] as Part),
  );
}

function subscribeToStaleness(changed: () => void): () => void {
  const unsubscribe = live.subscribe("status", changed);
  const poll = setInterval(changed, STALENESS_POLL_MS);
  return () => {
    unsubscribe();
    clearInterval(poll);
  };
}

/** Whether frames are arriving. */
export function useHasData(): boolean {
  return useSyncExternalStore(subscribeToStaleness, () => live.hasData);
}

/** Runs the latest `draw` from the render ticker, which writes to the DOM and sets no state. */
export function useTicker(draw: (nowMs: number) => void, rate?: number): void {
  const drawLatest = useEffectEvent(draw);
  useEffect(() => ticker.subscribe((nowMs) => drawLatest(nowMs), rate), [rate]);
}

/** The game whose dashboards are loaded. */
export function useCurrentGame(): Game {
  return useStore(currentGameStore);
}

/**
 * The game the driver is on, as the engine's status names it: the running source's, else the one
 * chosen in the settings. The connection's texts, the banners and the Tracks page all name this
 * one, whichever dashboards are loaded; before the first status it is the settings' choice.
 */
export function useDriversGame(): Game {
  const named = useLive("status", (status) => status?.game);
  const chosen = useSettings((settings) => settings.game);
  return gameById(named ?? chosen);
}

/** The same, for code outside components. */
export function driversGame(): Game {
  return gameById(live.status?.game ?? useSettings.getState().game);
}
