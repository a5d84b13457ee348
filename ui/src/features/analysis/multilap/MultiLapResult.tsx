import { useEffect, useMemo, useState, useSyncExternalStore, type MouseEvent } from "react";
import { clamp } from "@/base/numbers";
import type { AlignedLap, MultiLapView } from "@/bridge/methods/laps";
import { seriesPath } from "@/charts/series";
import { Banner, Hint } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { driverColor } from "@/settings/document";
import { useSettings } from "@/settings/store";
import { channelById, type ChannelDef } from "@/telemetry/registry";
import { formatDelta, formatLapTime } from "@/telemetry/times";
import { convertChannelValue, type Units } from "@/telemetry/units";
import { labelOf, NO_VALUE } from "@/telemetry/wording";
import { dotted, driverName } from "../../laps/wording";
import { PlayerBar, type PlayerControls } from "../../lapview/PlayerBar";
import { lengthsDiffer, MultiLapReplay, plotRange, recordedClock } from "./replay";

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

function Cursor({ replay, points }: { replay: MultiLapReplay; points: number }) {
  const cursor = useSyncExternalStore(replay.subscribe, () => replay.get().cursor);
  const x = LEFT + (cursor / Math.max(1, points - 1)) * PLOT_W;
  return <line className="multilap-cursor" x1={x} x2={x} y1={TOP} y2={TOP + PLOT_H} />;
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
    const written = (value: number) => String(Number(value.toFixed(2)));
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
  const cursor = useSyncExternalStore(replay.subscribe, () => replay.get().cursor);
  const elapsed = view.laps.map((lap) => lap.elapsedMs[cursor] ?? null);
  const valueText = (channel: ChannelDef, lap: AlignedLap) => {
    const value = lap.values[channel.id]?.[cursor];
    if (value === null || value === undefined || !Number.isFinite(value)) {
      return NO_VALUE;
    }
    const shown = convertChannelValue(channel, value, units);
    const decimals = channel.kind === "bool" || channel.kind === "enum" ? 0 : 3;
    return `${Number(shown.value.toFixed(decimals))} ${unitOf(channel, view.laps, units)}`.trim();
  };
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
        <tbody>
          <tr>
            <td>{t("multilap.elapsed")}</td>
            {elapsed.map((ms, slot) => (
              <td key={slot}>{formatLapTime(ms)}</td>
            ))}
          </tr>
          {view.alignment === "distance" && (
            <tr>
              <td>{t("multilap.againstA")}</td>
              {elapsed.map((ms, slot) => (
                <td key={slot}>
                  {ms === null || elapsed[0] === null || elapsed[0] === undefined
                    ? NO_VALUE
                    : `${formatDelta(ms - elapsed[0])} s`}
                </td>
              ))}
            </tr>
          )}
          {channels.map((channel) => (
            <tr key={channel.id}>
              <td>{labelOf(channel, language)}</td>
              {view.laps.map((lap, slot) => (
                <td key={slot}>{valueText(channel, lap)}</td>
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
  const [replay] = useState(() => new MultiLapReplay(recordedClock(view)));
  useEffect(() => {
    const pauseWhenHidden = () => document.hidden && replay.pause();
    document.addEventListener("visibilitychange", pauseWhenHidden);
    return () => {
      document.removeEventListener("visibilitychange", pauseWhenHidden);
      replay.dispose();
    };
  }, [replay]);
  const channels = view.channels
    .map((id) => channelById(id))
    .filter((channel) => channel !== undefined);
  const controls = useMemo<PlayerControls>(() => {
    let cached: { cursor: number; label: string } | null = null;
    const labelOf = (cursor: number) => {
      const point = view.axis[cursor] ?? 0;
      return view.alignment === "distance"
        ? `${Number((point * 100).toFixed(1))}%`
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
  }, [replay, view]);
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
