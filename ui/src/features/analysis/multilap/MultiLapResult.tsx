import { useEffect, useLayoutEffect, useMemo, useRef, useState, type MouseEvent } from "react";
import { clamp } from "@/base/numbers";
import type { AlignedLap, MultiLapView } from "@/bridge/methods/laps";
import { seriesPath } from "@/charts/series";
import { Banner, Hint } from "@/controls";
import { useLanguage, useT, type Translate } from "@/i18n";
import { upToIn } from "@/telemetry/decimalMark";
import { driverColor } from "@/settings/document";
import { useSettings } from "@/settings/store";
import { channelById, type ChannelDef } from "@/telemetry/registry";
import { formatRecordedGear } from "@/telemetry/format";
import { formatDelta, formatLapTime } from "@/telemetry/times";
import { convertChannelValue, type Units } from "@/telemetry/units";
import { labelOf, NO_VALUE } from "@/telemetry/wording";
import { dotted, driverName } from "../../laps/wording";
import { PlayerBar, type PlayerControls } from "../../lapview/PlayerBar";
import { extremeText, lengthsDiffer, MultiLapReplay, plotRange, recordedClock } from "./replay";

const SLOTS = ["A", "B", "C", "D"];
const DASHES = ["", "8 4", "3 3", "10 3 2 3"];
const WIDTH = 800;
const HEIGHT = 135;
const LEFT = 30;
const PLOT_W = 740;
const TOP = 15;
const PLOT_H = 95;

const stepped = (channel: ChannelDef) =>
  channel.kind === "bool" || channel.kind === "enum" || channel.id === "transmission.gear";

function converted(channel: ChannelDef, values: readonly (number | null)[], units: Units) {
  return values.map((value) =>
    value === null || !Number.isFinite(value)
      ? null
      : convertChannelValue(channel, value, units).value,
  );
}

function unitOf(channel: ChannelDef, laps: readonly AlignedLap[], units: Units): string {
  if (channel.id === "fuel.level") {
    return laps[0]?.session.fuelUnit ?? "?";
  }
  return convertChannelValue(channel, 0, units).unit;
}

const fuelUnitsDiffer = (laps: readonly AlignedLap[]) => {
  const unit = laps[0]?.session.fuelUnit;
  return !unit || laps.some((lap) => lap.session.fuelUnit !== unit);
};

/** Follows the replay 20 times a second: moved in the page directly, with no render. */
function Cursor({ replay, points }: { replay: MultiLapReplay; points: number }) {
  const line = useRef<SVGLineElement>(null);
  // Before the first paint, so that the line never shows at the left edge.
  useLayoutEffect(() => {
    let shown: number | null = null;
    const show = () => {
      const { cursor } = replay.get();
      if (line.current && cursor !== shown) {
        shown = cursor;
        const x = String(LEFT + (cursor / Math.max(1, points - 1)) * PLOT_W);
        line.current.setAttribute("x1", x);
        line.current.setAttribute("x2", x);
      }
    };
    show();
    return replay.subscribe(show);
  }, [replay, points]);
  return <line ref={line} className="multilap-cursor" y1={TOP} y2={TOP + PLOT_H} />;
}

function Plot({
  channel,
  view,
  replay,
}: {
  channel: ChannelDef;
  view: MultiLapView;
  replay: MultiLapReplay;
}) {
  const t = useT();
  const language = useLanguage();
  const units = useSettings((settings) => settings.units);
  const colors = useSettings((settings) => settings.driverColors);
  const series = useMemo(
    () => view.laps.map((lap) => converted(channel, lap.values[channel.id] ?? [], units)),
    [view, channel, units],
  );
  const range = plotRange(series);
  const points = view.axis.length;
  const unit = unitOf(channel, view.laps, units);
  const caption = unit ? `${labelOf(channel, language)} (${unit})` : labelOf(channel, language);
  function seek(event: MouseEvent<SVGSVGElement>) {
    const box = event.currentTarget.getBoundingClientRect();
    const x = ((event.clientX - box.left) / box.width) * WIDTH;
    replay.seekPoint(Math.round(clamp((x - LEFT) / PLOT_W, 0, 1) * (points - 1)));
  }
  let body;
  if (channel.id === "fuel.level" && fuelUnitsDiffer(view.laps)) {
    body = <Hint>{t("multilap.fuelUnits")}</Hint>;
  } else if (!range) {
    body = <Hint>{t("multilap.noValues")}</Hint>;
  } else {
    const shape = {
      x: (index: number) => LEFT + (index / Math.max(1, points - 1)) * PLOT_W,
      y: (value: number) => TOP + ((range.top - value) / (range.top - range.bottom)) * PLOT_H,
      steps: stepped(channel),
    };
    const written = (value: number) => extremeText(channel, value, language);
    body = (
      <svg viewBox={`0 0 ${WIDTH} ${HEIGHT}`} className="multilap-plot" onClick={seek}>
        {[15, 62, 110].map((y) => (
          <line key={y} className="multilap-guide" x1={LEFT} x2={LEFT + PLOT_W} y1={y} y2={y} />
        ))}
        <text x={2} y={TOP + 4} className="multilap-extreme">
          {written(range.max)}
        </text>
        <text x={2} y={TOP + PLOT_H} className="multilap-extreme">
          {written(range.min)}
        </text>
        {series.map((values, slot) => (
          <path
            key={slot}
            d={seriesPath(values, shape)}
            stroke={driverColor(colors, slot)}
            strokeDasharray={DASHES[slot] || undefined}
          />
        ))}
        <Cursor replay={replay} points={points} />
      </svg>
    );
  }
  return (
    <figure className="multilap-figure">
      <figcaption>{caption}</figcaption>
      {body}
    </figure>
  );
}

/** The texts of one row of the values table, one per lap, at an axis point. */
interface ValuesRow {
  key: string;
  label: string;
  texts(cursor: number): string[];
}

function valuesRows(
  t: Translate,
  language: ReturnType<typeof useLanguage>,
  view: MultiLapView,
  channels: ChannelDef[],
  units: Units,
): ValuesRow[] {
  const elapsed = (cursor: number) => view.laps.map((lap) => lap.elapsedMs[cursor] ?? null);
  const valueText = (channel: ChannelDef, lap: AlignedLap, cursor: number) => {
    const value = lap.values[channel.id]?.[cursor];
    if (value === null || value === undefined || !Number.isFinite(value)) {
      return NO_VALUE;
    }
    if (channel.id === "transmission.gear") {
      return formatRecordedGear(value);
    }
    const shown = convertChannelValue(channel, value, units);
    const decimals = channel.kind === "bool" || channel.kind === "enum" ? 0 : 3;
    return `${upToIn(language, shown.value, decimals)} ${unitOf(channel, view.laps, units)}`.trim();
  };
  const rows: ValuesRow[] = [
    {
      key: "elapsed",
      label: t("multilap.elapsed"),
      texts: (cursor) => elapsed(cursor).map((ms) => formatLapTime(ms)),
    },
  ];
  if (view.alignment === "distance") {
    rows.push({
      key: "againstA",
      label: t("multilap.againstA"),
      texts: (cursor) => {
        const times = elapsed(cursor);
        const first = times[0];
        return times.map((ms) =>
          ms === null || first === null || first === undefined
            ? NO_VALUE
            : `${formatDelta(ms - first, language)} s`,
        );
      },
    });
  }
  for (const channel of channels) {
    rows.push({
      key: channel.id,
      label: labelOf(channel, language),
      texts: (cursor) => view.laps.map((lap) => valueText(channel, lap, cursor)),
    });
  }
  return rows;
}

/** Its cells follow the replay 20 times a second: written in the page directly, with no render. */
function ValuesTable({
  view,
  replay,
  channels,
}: {
  view: MultiLapView;
  replay: MultiLapReplay;
  channels: ChannelDef[];
}) {
  const t = useT();
  const language = useLanguage();
  const units = useSettings((settings) => settings.units);
  const rows = useMemo(
    () => valuesRows(t, language, view, channels, units),
    [t, language, view, channels, units],
  );
  const body = useRef<HTMLTableSectionElement>(null);
  // Before the first paint, so that the cells never show empty.
  useLayoutEffect(() => {
    let shown: number | null = null;
    const show = () => {
      const { cursor } = replay.get();
      const lines = body.current?.rows;
      if (!lines || cursor === shown) {
        return;
      }
      shown = cursor;
      rows.forEach((row, index) => {
        const cells = lines[index]?.cells;
        row.texts(cursor).forEach((text, slot) => {
          const cell = cells?.[slot + 1];
          if (cell && cell.textContent !== text) {
            cell.textContent = text;
          }
        });
      });
    };
    show();
    return replay.subscribe(show);
  }, [replay, rows]);
  return (
    <div className="table-scroll">
      <table className="data-table multilap-values">
        <caption>{t("multilap.valuesAtCursor")}</caption>
        <thead>
          <tr>
            <th>{t("multilap.channels")}</th>
            {view.laps.map((_, slot) => (
              <th key={slot}>{SLOTS[slot]}</th>
            ))}
          </tr>
        </thead>
        <tbody ref={body}>
          {rows.map((row) => (
            <tr key={row.key}>
              <td>{row.label}</td>
              {view.laps.map((_, slot) => (
                <td key={slot} />
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function Legend({ view }: { view: MultiLapView }) {
  const t = useT();
  const colors = useSettings((settings) => settings.driverColors);
  return (
    <ul className="multilap-legend">
      {view.laps.map((lap, slot) => {
        const { summary } = lap;
        const doubtful =
          !summary.valid || Boolean(summary.invalidReason) || summary.estimated || summary.drift;
        return (
          <li key={slot} style={{ color: driverColor(colors, slot) }}>
            {dotted(
              SLOTS[slot],
              driverName(t, lap.session),
              t("laps.lap", { n: summary.number }),
              formatLapTime(summary.timeMs),
              lap.partial && t("multilap.partial"),
              doubtful && t("multilap.inspectionOnly"),
            )}
          </li>
        );
      })}
      <li className="muted">{t("multilap.dashes")}</li>
    </ul>
  );
}

export function MultiLapResult({ view }: { view: MultiLapView }) {
  const t = useT();
  const language = useLanguage();
  const [replay] = useState(() => new MultiLapReplay(recordedClock(view)));
  useEffect(() => {
    const pauseWhenHidden = () => document.hidden && replay.pause();
    document.addEventListener("visibilitychange", pauseWhenHidden);
    return () => {
      document.removeEventListener("visibilitychange", pauseWhenHidden);
      replay.dispose();
    };
  }, [replay]);
  const channels = useMemo(
    () => view.channels.map((id) => channelById(id)).filter((channel) => channel !== undefined),
    [view],
  );
  const controls = useMemo<PlayerControls>(() => {
    let cached: { cursor: number; label: string } | null = null;
    const labelOf = (cursor: number) => {
      const point = view.axis[cursor] ?? 0;
      return view.alignment === "distance"
        ? `${upToIn(language, point * 100, 1)}%`
        : formatLapTime(point);
    };
    return {
      get() {
        const state = replay.get();
        if (cached?.cursor !== state.cursor) {
          cached = { cursor: state.cursor, label: labelOf(state.cursor) };
        }
        return {
          playing: state.playing,
          value: state.cursor,
          max: view.axis.length - 1,
          label: cached.label,
          rate: state.rate,
        };
      },
      subscribe: replay.subscribe,
      toggle: () => replay.toggle(),
      restart: () => replay.seekPoint(0),
      step: (direction, long) => replay.step(direction, long),
      seek: (point) => replay.seekPoint(point),
      setRate: (rate) => replay.setRate(rate),
    };
  }, [replay, view, language]);
  return (
    <div className="multilap-result">
      <Legend view={view} />
      {lengthsDiffer(view) && <Banner>{t("multilap.lengthsDiffer")}</Banner>}
      <Hint>
        {t(view.alignment === "distance" ? "multilap.hint.distance" : "multilap.hint.time")}
      </Hint>
      <Hint>{t("multilap.note")}</Hint>
      {channels.map((channel) => (
        <Plot key={channel.id} channel={channel} view={view} replay={replay} />
      ))}
      <ValuesTable view={view} replay={replay} channels={channels} />
      <PlayerBar controls={controls} docked />
    </div>
  );
}
