import { useEffect, useMemo, useRef, useState, type PointerEvent, type WheelEvent } from "react";
import { clamp } from "@/base/numbers";
import { LayeredCanvas } from "@/charts/LayeredCanvas";
import { Button, IconButton } from "@/controls";
import { useLanguage, useT, type Translate } from "@/i18n";
import { fixedIn } from "@/telemetry/decimalMark";
import { formatRecordedGear } from "@/telemetry/format";
import { useSettings } from "@/settings/store";
import { channelById } from "@/telemetry/registry";
import { conversionOf } from "@/telemetry/units";
import { NO_VALUE } from "@/telemetry/wording";
import { cursorsOf, drawChart, drawCursors, layoutOf, type ChartOptions } from "./chartDrawing";
import { sampleChart, shownChannel } from "./chartSamples";
import {
  CHANNEL_IDS,
  clampWindow,
  isZoomed,
  keepVisible,
  minimumWidth,
  panWindow,
  WHOLE_LAP,
  zoomWindow,
  type ChartChannel,
  type ChartWindow,
} from "./chartWindow";
import { headOf, useStudy, type LapStudy } from "./study";
import { patchStudyChart } from "./settingsBench";
import { valueAt, type Head } from "./trace";
import { useStudyDrawing } from "./useStudyDrawing";
import "./ChartPanel.css";

const PINCH_FROM_PX = 8;
const LINE_PX = 16;

/** The texts beside the chart, which change with the replay and so are written directly. */
export function readoutOf(
  t: Translate,
  language: string,
  study: LapStudy,
  channel: ChartChannel,
  units: Parameters<typeof conversionOf>[1],
  head: Head,
): { values: string; gap: string; gapTone: "a" | "b" | ""; distance: string } {
  let values = "";
  if (channel !== "gap") {
    const definition = channelById(CHANNEL_IDS[channel]);
    const conversion = definition
      ? conversionOf(definition, units)
      : { unit: "", factor: 1, offset: 0 };
    const decimals = channel === "steering" ? 2 : 0;
    const shown = (trace: LapStudy["a"] | null, at: typeof head.atA) => {
      const raw = trace?.channels.get(CHANNEL_IDS[channel]);
      if (raw && channel === "gear") {
        // A gear holds until the next, as the chart draws it.
        const held = valueAt(raw, { index: at.index, factor: at.factor >= 1 ? 1 : 0 });
        return Number.isFinite(held) ? formatRecordedGear(held) : NO_VALUE;
      }
      const value = raw ? valueAt(raw, at) : NaN;
      return Number.isFinite(value)
        ? fixedIn(language, value * conversion.factor + conversion.offset, decimals)
        : NO_VALUE;
    };
    const b = study.b ? ` / ${shown(study.b, head.atB)}` : "";
    values = `${shown(study.a, head.atA)}${b} ${conversion.unit}`.trim();
  }
  let gap = "";
  let gapTone: "a" | "b" | "" = "";
  if (study.b && (channel === "gap" || channel === "speedGap") && Number.isFinite(head.gap)) {
    const sign = head.gap > 0 ? "+" : head.gap < 0 ? "−" : "";
    gap = `${sign}${fixedIn(language, Math.abs(head.gap) / 1000, 3)} s`;
    if (Math.abs(head.gap) >= 1) {
      gap += ` · ${t(head.gap > 0 ? "chart.behind" : "chart.ahead", { name: "A" })}`;
      gapTone = head.gap > 0 ? "a" : "b";
    }
  }
  const distance = `${Math.round(head.fa * study.a.len)} m`;
  return { values, gap, gapTone, distance };
}

interface ChartPanelProps {
  options: ChartOptions;
  /** The compact study's chart can be hidden. */
  hideable?: boolean;
}

export function ChartPanel({ options, hideable }: ChartPanelProps) {
  const t = useT();
  const language = useLanguage();
  const study = useStudy();
  const units = useSettings((settings) => settings.units);
  const single = !study.b;
  const channel = shownChannel(options.channel, single);
  const minimum = minimumWidth(study.a.len);
  const [window, setWindow] = useState<ChartWindow>(WHOLE_LAP);
  const windowRef = useRef(window);
  windowRef.current = window;
  const samples = useMemo(
    () => sampleChart(study.a, study.b, channel, window),
    [study.a, study.b, channel, window],
  );
  const readout = useRef<Record<"values" | "gap" | "distance", HTMLElement | null>>({
    values: null,
    gap: null,
    distance: null,
  });
  const shownText = useRef({ values: "", gap: "", distance: "", for: [] as unknown[] });

  // A focused corner narrows the chart to it; leaving the focus shows the whole lap again.
  const focused = useRef(false);
  useEffect(() => {
    if (study.focus) {
      focused.current = true;
      setWindow(clampWindow({ from: study.focus.from, to: study.focus.to }, minimum));
    } else if (focused.current) {
      focused.current = false;
      setWindow(WHOLE_LAP);
    }
  }, [study.focus, minimum]);

  const surface = useStudyDrawing((surface, study) => {
    const { size } = surface;
    const head = headOf(study);
    const current = windowRef.current;
    if (head.fa < current.from || head.fa > current.to) {
      const followed = keepVisible(current, head.fa, minimum);
      if (followed !== current) {
        windowRef.current = followed;
        setWindow(followed);
      }
    }
    const shownWindow = windowRef.current;
    const layout = layoutOf(size.width, size.height, options.strips, single);
    const still = [
      study.a,
      study.b,
      ...Object.values(study.colors),
      samples,
      channel,
      options.strips,
      shownWindow.from,
      shownWindow.to,
    ];
    surface.paintStill(still, (context) =>
      drawChart(context, study, samples, channel, shownWindow, layout, options),
    );
    const cursors = cursorsOf(study, shownWindow, layout, head);
    surface.drawMoving([cursors.a, cursors.b], (context, mark) =>
      drawCursors(context, mark, study, layout, cursors),
    );
    const readFor = [head, t, channel, units, language];
    if (readFor.every((key, index) => key === shownText.current.for[index])) {
      return;
    }
    shownText.current.for = readFor;
    const texts = readoutOf(t, language, study, channel, units, head);
    for (const key of ["values", "gap", "distance"] as const) {
      const element = readout.current[key];
      if (element && shownText.current[key] !== texts[key]) {
        shownText.current[key] = texts[key];
        element.textContent = texts[key];
        if (key === "gap") {
          element.dataset.tone = texts.gapTone;
        }
      }
    }
  });

  const pointers = useRef(new Map<number, number>());
  function plotShare(clientX: number, element: Element) {
    const box = element.getBoundingClientRect();
    const layout = layoutOf(box.width, box.height, options.strips, single);
    return { share: (clientX - box.left - layout.left) / layout.width, width: layout.width };
  }
  function seekAt(clientX: number, element: Element) {
    const { share } = plotShare(clientX, element);
    const fraction = window.from + clamp(share, 0, 1) * (window.to - window.from);
    study.seekFraction(fraction);
  }
  function onPointerDown(event: PointerEvent<HTMLDivElement>) {
    event.currentTarget.setPointerCapture?.(event.pointerId);
    pointers.current.set(event.pointerId, event.clientX);
    if (pointers.current.size === 1) {
      seekAt(event.clientX, event.currentTarget);
    }
  }
  function onPointerMove(event: PointerEvent<HTMLDivElement>) {
    const before = pointers.current.get(event.pointerId);
    if (before === undefined) {
      return;
    }
    if (pointers.current.size === 1) {
      seekAt(event.clientX, event.currentTarget);
      pointers.current.set(event.pointerId, event.clientX);
      return;
    }
    const others = [...pointers.current.entries()].filter(([id]) => id !== event.pointerId);
    const other = others[0]?.[1];
    pointers.current.set(event.pointerId, event.clientX);
    if (other === undefined) {
      return;
    }
    const [old, now] = [Math.abs(before - other), Math.abs(event.clientX - other)];
    if (old > PINCH_FROM_PX && now > PINCH_FROM_PX) {
      const element = event.currentTarget;
      const middle = plotShare((event.clientX + other) / 2, element);
      const oldMiddle = plotShare((before + other) / 2, element);
      setWindow((current) =>
        panWindow(
          zoomWindow(current, now / old, middle.share, minimum),
          oldMiddle.share - middle.share,
          minimum,
        ),
      );
    }
  }
  function onWheel(event: WheelEvent<HTMLDivElement>) {
    const perLine =
      event.deltaMode === 1
        ? LINE_PX
        : event.deltaMode === 2
          ? event.currentTarget.clientHeight
          : 1;
    const [dx, dy] = [event.deltaX * perLine, event.deltaY * perLine];
    const { share, width } = plotShare(event.clientX, event.currentTarget);
    if (Math.abs(dx) > Math.abs(dy) || event.shiftKey) {
      const by = (event.shiftKey && dx === 0 ? dy : dx) / width;
      setWindow((current) => panWindow(current, by, minimum));
    } else {
      const factor = Math.exp(-dy / (event.ctrlKey ? 100 : 400));
      setWindow((current) => zoomWindow(current, factor, share, minimum));
    }
  }
  useEffect(() => {
    // React listens to wheels passively; the page must not scroll under the chart.
    const canvas = canvasElement.current;
    const stop = (event: globalThis.WheelEvent) => event.preventDefault();
    canvas?.addEventListener("wheel", stop, { passive: false });
    return () => canvas?.removeEventListener("wheel", stop);
  }, []);
  const canvasElement = useRef<HTMLDivElement | null>(null);

  const zoomed = isZoomed(window);
  const zoomAroundCursor = () => {
    const head = headOf(study);
    setWindow((current) =>
      zoomWindow(current, 2, (head.fa - current.from) / (current.to - current.from), minimum),
    );
  };
  const label =
    channel === "gap" ? "" : t(channel === "speedGap" ? "track.ch.speed" : `track.ch.${channel}`);
  return (
    <div className="chart-panel">
      <div className="chart-readout">
        {channel !== "gap" && (
          <span>
            <span className="muted">{label} </span>
            <strong ref={(element) => void (readout.current.values = element)} className="mono" />
          </span>
        )}
        {study.b && (channel === "gap" || channel === "speedGap") && (
          <span>
            <span className="muted">{t("chart.gap")} </span>
            <strong
              ref={(element) => void (readout.current.gap = element)}
              className="mono chart-gap"
            />
          </span>
        )}
        <span>
          <span className="muted">{t("chart.distance")} </span>
          <strong ref={(element) => void (readout.current.distance = element)} className="mono" />
        </span>
        {samples.empty && <span className="muted chart-not-sent">{t("chart.notSent")}</span>}
        <span className="chart-tools">
          <IconButton icon="ZoomIn" label={t("chart.zoomIn")} onClick={zoomAroundCursor} />
          <IconButton
            icon="ZoomOut"
            label={t("chart.zoomOut")}
            disabled={!zoomed}
            onClick={() => setWindow((current) => zoomWindow(current, 0.5, 0.5, minimum))}
          />
          <IconButton
            icon="Maximize"
            label={t("chart.wholeLap")}
            disabled={!zoomed}
            onClick={() => setWindow(WHOLE_LAP)}
          />
          {hideable && (
            <Button variant="ghost" onClick={() => patchStudyChart(false)}>
              {t("chart.hide")}
            </Button>
          )}
        </span>
      </div>
      <LayeredCanvas
        ref={canvasElement}
        surface={surface}
        className="chart-canvas"
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={(event) => pointers.current.delete(event.pointerId)}
        onPointerCancel={(event) => pointers.current.delete(event.pointerId)}
        onWheel={onWheel}
        onDoubleClick={() => setWindow(WHOLE_LAP)}
      />
      {zoomed && (
        <WindowBar window={window} onChange={(next) => setWindow(clampWindow(next, minimum))} />
      )}
    </div>
  );
}

/** The chart's window over the whole lap, to be moved by hand. */
function WindowBar({
  window,
  onChange,
}: {
  window: ChartWindow;
  onChange(window: ChartWindow): void;
}) {
  const t = useT();
  const drag = useRef<{ startX: number; from: number; width: number } | null>(null);
  const span = window.to - window.from;
  function onPointerDown(event: PointerEvent<HTMLDivElement>) {
    const box = event.currentTarget.getBoundingClientRect();
    const share = (event.clientX - box.left) / box.width;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    if (share < window.from || share > window.to) {
      onChange({ from: share - span / 2, to: share + span / 2 });
    }
    drag.current = {
      startX: event.clientX,
      from: share < window.from || share > window.to ? share - span / 2 : window.from,
      width: box.width,
    };
  }
  function onPointerMove(event: PointerEvent<HTMLDivElement>) {
    const pressed = drag.current;
    if (pressed) {
      const from = pressed.from + (event.clientX - pressed.startX) / pressed.width;
      onChange({ from, to: from + span });
    }
  }
  return (
    <div
      className="chart-window-bar"
      role="slider"
      aria-label={t("chart.windowBar")}
      aria-valuenow={Math.round(window.from * 100)}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={() => (drag.current = null)}
    >
      <span style={{ left: `${window.from * 100}%`, width: `${span * 100}%` }} />
    </div>
  );
}
