import {
  useCallback,
  useEffect,
  useMemo,
  useState,
  type CSSProperties,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { request } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Banner, Button, Hint, Segmented } from "@/controls";
import { useT } from "@/i18n";
import { driverColor } from "@/settings/document";
import { setSettings, useSettings } from "@/settings/store";
import type { LapPick } from "@/bridge/methods/laps";
import { useReply } from "@/state/useReply";
import { formatLapTime } from "@/telemetry/times";
import { useTrackGeometry } from "@/trackmap/outlines";
import { boardsOfTrack } from "../boards/placement";
import { refreshBoards, useBoards } from "../boards/store";
import { barePick, pickKey } from "../laps/picks";
import type { BenchPanel } from "./bench";
import { BenchEditor } from "./BenchEditor";
import { BenchView } from "./BenchView";
import { ChartPanel } from "./ChartPanel";
import { ReplayClock } from "./clock";
import { cornerWindows, nextCorner, type BrakingZoneMark, type Corner } from "./corners";
import { CornerBar } from "./CornerBar";
import { DriversPanel } from "./DriversPanel";
import { GgPanel } from "./GgPanel";
import { boardsAlongLap } from "./lapBoards";
import { MapPanel } from "./MapPanel";
import { MinimapPanel } from "./MinimapPanel";
import { PlayerBar, type PlayerControls } from "./PlayerBar";
import { usePlayhead } from "./playhead";
import { patchStudyChart, saveBench, useBench } from "./settingsBench";
import { headOf, MapLooks, StudyContext, type LapStudy, type StudyColors } from "./study";
import {
  BRAKE_FROM_PCT,
  pointsOf,
  prepareTrace,
  replayEndMs,
  THROTTLE_FROM_PCT,
  timeAtFraction,
  type PreparedTrace,
  type Sync,
} from "./trace";
import "./LapView.css";

const DRIVER_COLOR_SLOTS = 8;

const COMPACT_MAP: BenchPanel = {
  id: "map",
  type: "map",
  laps: "both",
  lines: "styles",
  x: 0,
  y: 0,
  w: 1200,
  h: 600,
};
const COMPACT_CHART: BenchPanel = {
  id: "chart",
  type: "chart",
  channel: "speedGap",
  strips: true,
  x: 0,
  y: 616,
  w: 1200,
  h: 300,
};

export interface LapViewProps {
  a: LapPick;
  /** Null: lap A alone. */
  b: LapPick | null;
  names: readonly [string, string];
  rows: readonly [StoredSession | undefined, StoredSession | undefined];
  zones: readonly BrakingZoneMark[];
  /** Where to open, as a fraction of lap A. */
  initialFraction?: number;
  /** When the caller owns the focus: the focused zone's number, and how to change it. */
  focusZone?: number | null;
  onFocusZone?: (zone: number | null) => void;
  compact?: boolean;
  cornerNote?: (corner: Corner) => ReactNode;
}

function themeColors(element: Element): Omit<StudyColors, "a" | "b"> {
  const style = getComputedStyle(element);
  const read = (token: string, fallback: string) =>
    style.getPropertyValue(token).trim() || fallback;
  return {
    brake: read("--err", "#ff453a"),
    coast: read("--text-2", "#d6d6d6"),
    throttle: read("--ok", "#2fd46b"),
    road: read("--bg-3", "#2a2d33"),
    grid: read("--line", "#33363d"),
    text: read("--text", "#f2f2f2"),
    muted: read("--muted", "#8a8f98"),
    background: read("--bg-1", "#15171b"),
  };
}

async function loadTraces(a: LapPick, b: LapPick | null) {
  const [traceA, traceB] = await Promise.all([
    request("lap_trace", barePick(a)),
    b ? request("lap_trace", barePick(b)) : null,
  ]);
  const preparedA = prepareTrace(traceA, a.timeMs);
  const preparedB = b ? prepareTrace(traceB, b.timeMs) : null;
  return preparedA && (!b || preparedB) ? { a: preparedA, b: preparedB } : null;
}

export function LapView(props: LapViewProps) {
  const t = useT();
  const { a, b } = props;
  const reply = useReply(() => loadTraces(a, b), [pickKey(a), pickKey(b)]);
  if (reply.loading && !reply.data) {
    return <Hint>{t("lapView.loading")}</Hint>;
  }
  if (!reply.data) {
    return <Banner>{t("lapView.noDetail")}</Banner>;
  }
  return <LoadedLapView {...props} traces={reply.data} />;
}

function LoadedLapView(
  props: LapViewProps & { traces: { a: PreparedTrace; b: PreparedTrace | null } },
) {
  const t = useT();
  const { traces, names, rows, zones, initialFraction, compact } = props;
  const [clock] = useState(() => new ReplayClock());
  const [looks] = useState(() => new MapLooks());
  const [sync, setSync] = useState<Sync>("time");
  const [editing, setEditing] = useState(false);
  const [ownFocus, setOwnFocus] = useState<number | null>(null);
  const [root, setRoot] = useState<HTMLElement | null>(null);
  const chosenColors = useSettings((settings) => settings.driverColors);
  const studyChart = useSettings((settings) => settings.studyChart);
  const bench = useBench();
  const { community, mine } = useBoards();

  const corners = useMemo(() => cornerWindows(zones, traces.a.len), [zones, traces.a.len]);
  const focusZone = props.onFocusZone ? (props.focusZone ?? null) : ownFocus;
  const focus = corners.find((corner) => corner.zone === focusZone) ?? null;
  const fitPoints = useMemo(
    () => [...pointsOf(traces.a, 2), ...(traces.b ? pointsOf(traces.b, 2) : [])],
    [traces],
  );
  const pathA = useMemo(() => pointsOf(traces.a), [traces.a]);
  const geometry = useTrackGeometry(pathA, rows[0]?.gameId ?? undefined);
  const boards = useMemo(
    () => (geometry ? boardsOfTrack(geometry, { community, mine }) : []),
    [geometry, community, mine],
  );
  const passed = useMemo(
    () =>
      [boardsAlongLap(traces.a, boards), traces.b ? boardsAlongLap(traces.b, boards) : []] as const,
    [traces, boards],
  );
  const theme = useMemo(() => (root ? themeColors(root) : null), [root]);

  useEffect(() => void refreshBoards(), []);

  // New laps or a new place to open at: paused there, the maps shown whole.
  useEffect(() => {
    const start = initialFraction === undefined ? 0 : timeAtFraction(traces.a, initialFraction);
    clock.reset(replayEndMs(traces.a, traces.b, sync), start);
    looks.reset();
    // The sync choice only moves the end, below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [clock, looks, traces, initialFraction]);
  useEffect(() => clock.setEnd(replayEndMs(traces.a, traces.b, sync)), [clock, traces, sync]);
  useEffect(() => () => clock.dispose(), [clock]);

  const colors: StudyColors | null = theme && {
    ...theme,
    a: driverColor(chosenColors, 0),
    b: driverColor(chosenColors, 1),
  };

  const study = useMemo<LapStudy | null>(() => {
    if (!colors) {
      return null;
    }
    const setFocus = (corner: Corner | null) => {
      if (corner) {
        clock.seek(timeAtFraction(traces.a, corner.from));
      }
      if (props.onFocusZone) {
        props.onFocusZone(corner?.zone ?? null);
      } else {
        setOwnFocus(corner?.zone ?? null);
      }
    };
    return {
      a: traces.a,
      b: traces.b,
      names,
      rows,
      picks: [props.a, props.b],
      colors,
      setDriverColor(slot, color) {
        const all = Array.from({ length: DRIVER_COLOR_SLOTS }, (_, index) =>
          index === slot ? color : driverColor(chosenColors, index),
        );
        setSettings({ driverColors: all });
      },
      clock,
      sync,
      corners,
      focus,
      setFocus,
      geometry,
      boards,
      passed,
      fitPoints,
      hasPositions: Boolean(traces.a.x && (!traces.b || traces.b.x)),
      looks,
      primaryMap: (compact ? COMPACT_MAP : bench.find((panel) => panel.type === "map"))?.id ?? null,
      seekFraction: (fraction) => clock.seek(timeAtFraction(traces.a, fraction)),
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- colors is rebuilt from its parts
  }, [
    traces,
    names,
    rows,
    props.a,
    props.b,
    colors?.a,
    colors?.b,
    theme,
    clock,
    sync,
    corners,
    focus,
    geometry,
    boards,
    passed,
    fitPoints,
    looks,
    bench,
    compact,
  ]);

  // The playhead, for views beside this one.
  useEffect(() => {
    if (!study) {
      return;
    }
    const publish = () =>
      usePlayhead.setState({ fraction: headOf(study).fa, seek: study.seekFraction });
    publish();
    const stop = clock.subscribe(publish);
    return () => {
      stop();
      usePlayhead.setState({ fraction: null, seek: null });
    };
  }, [study, clock]);

  const controls = useMemo<PlayerControls | null>(() => {
    if (!study) {
      return null;
    }
    let cached: { state: ReturnType<ReplayClock["get"]>; label: string } | null = null;
    return {
      get() {
        const state = clock.get();
        if (cached?.state !== state) {
          cached = {
            state,
            label: `${formatLapTime(state.clockMs)} / ${formatLapTime(state.endMs)}`,
          };
        }
        return {
          playing: state.playing,
          value: state.clockMs,
          max: state.endMs,
          label: cached.label,
          rate: state.rate,
        };
      },
      subscribe: (listener) => clock.subscribe(listener),
      toggle: () => clock.toggle(),
      restart: () => clock.restart(),
      step: (direction, long) => clock.step(direction, long),
      seek: (value) => clock.seek(value),
      setRate: (rate) => clock.setRate(rate),
      cornerStep:
        study.corners.length > 0
          ? (direction) => {
              const corner = nextCorner(study.corners, headOf(study).fa, direction);
              if (corner) {
                study.setFocus(corner);
              } else {
                study.setFocus(null);
                clock.seek(direction > 0 ? clock.get().endMs : 0);
              }
            }
          : undefined,
    };
  }, [study, clock]);

  const attach = useCallback((element: HTMLDivElement | null) => {
    if (element) {
      setRoot(element.closest<HTMLElement>(".page") ?? element);
    }
  }, []);

  function render(panel: BenchPanel) {
    const change = (options: Partial<BenchPanel>) =>
      saveBench(
        bench.map((other) =>
          other.id === panel.id ? ({ ...other, ...options } as BenchPanel) : other,
        ),
      );
    switch (panel.type) {
      case "map":
        return (
          <MapPanel id={panel.id} options={panel} onOptions={compact ? () => undefined : change} />
        );
      case "minimap":
        return <MinimapPanel />;
      case "chart":
        return <ChartPanel options={panel} hideable={compact} />;
      case "gg":
        return <GgPanel />;
      case "laps":
        return <DriversPanel />;
    }
  }

  const style = colors
    ? ({ "--lap-a": colors.a, "--lap-b": colors.b } as CSSProperties)
    : undefined;
  const compactPanels = studyChart ? [COMPACT_MAP, COMPACT_CHART] : [COMPACT_MAP];
  let body: ReactNode;
  if (!study) {
    body = null;
  } else if (compact) {
    body = (
      <>
        <BenchView panels={compactPanels} render={render} />
        {!studyChart && <Button onClick={() => patchStudyChart(true)}>{t("chart.show")}</Button>}
      </>
    );
  } else if (editing) {
    body = (
      <BenchEditor
        panels={bench}
        single={!traces.b}
        onSave={saveBench}
        onDone={() => setEditing(false)}
        render={render}
      />
    );
  } else {
    body = (
      <>
        <div className="row lap-view-actions">
          <Button icon="PencilRuler" onClick={() => setEditing(true)}>
            {t("bench.edit")}
          </Button>
        </div>
        <BenchView panels={bench} render={render} />
      </>
    );
  }
  const hint = [
    traces.b && t(sync === "time" ? "lapView.sync.time.hint" : "lapView.sync.distance.hint"),
    t("lapView.legendHint", { b: BRAKE_FROM_PCT, t: THROTTLE_FROM_PCT }),
    t("lapView.moveHint"),
  ].filter(Boolean);
  const player = controls && (
    <PlayerBar
      controls={controls}
      keysOff={editing}
      docked={root?.classList.contains("page")}
      extra={
        traces.b && (
          <Segmented<Sync>
            label={t("lapView.sync")}
            value={sync}
            onChange={setSync}
            options={[
              { value: "time", label: t("lapView.sync.time"), tip: t("lapView.sync.time.hint") },
              {
                value: "distance",
                label: t("lapView.sync.distance"),
                tip: t("lapView.sync.distance.hint"),
              },
            ]}
          />
        )
      }
    />
  );
  return (
    <div ref={attach} className="lap-view" style={style}>
      {study && (
        <StudyContext value={study}>
          {!editing && <CornerBar study={study} note={props.cornerNote} />}
          {body}
          <Hint className="lap-view-hint">{hint.join(" · ")}</Hint>
          {player && root?.classList.contains("page") ? createPortal(player, root) : player}
        </StudyContext>
      )}
    </div>
  );
}
