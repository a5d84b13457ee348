import { useChannel, useChannelLabel, useFormat, useScale } from "../../runtime/channels";
import { useFontSize, useWidget } from "../../runtime/context";
import { useLiveElement } from "../../runtime/liveElement";
import * as option from "../options";
import { Label } from "../parts/Line";
import { LiveValue } from "../parts/LiveValue";
import { propertySheet } from "../propertySheet";
import { SCALE_OPTIONS, TRACK_COLOR_OPTION } from "../sharedOptions";
import "./Gauge.css";

const OPTIONS = {
  channel: option.channel(["number"]),
  ...SCALE_OPTIONS,
  ring: option.bool({ en: "Full circle", pt: "Círculo completo" }, false),
  // A full circle has no ends: no arc to choose, no red zone and no ticks.
  arc: option.when(
    "ring",
    false,
    option.select({ en: "Arc", pt: "Arco" }, 240, [
      [180, { en: "180°", pt: "180°" }],
      [240, { en: "240°", pt: "240°" }],
      [270, { en: "270°", pt: "270°" }],
    ]),
  ),
  redFrom: option.when(
    "ring",
    false,
    option.number(
      { en: "Red zone from (display unit)", pt: "Faixa vermelha a partir de (unidade exibida)" },
      null,
    ),
  ),
  ticks: option.when(
    "ring",
    false,
    option.count({ en: "Tick count", pt: "Número de marcas" }, 10, 0, 40),
  ),
  color: option.color({ en: "Arc color", pt: "Cor do arco" }, "$green"),
  trackColor: TRACK_COLOR_OPTION,
};

const RADIUS = 40;
const LENGTH_PER_DEGREE = (Math.PI * RADIUS) / 180;

/** Turns the circle into an arc of so many degrees. */
function dashFor(degrees: number): string {
  return `${(degrees * LENGTH_PER_DEGREE).toFixed(1)} 1000`;
}

function Gauge({
  channel,
  min,
  max,
  arc,
  ring,
  redFrom,
  ticks,
  color,
  trackColor,
}: option.Options<typeof OPTIONS>) {
  const { inner, palette } = useWidget();
  const read = useChannel(channel);
  const format = useFormat(channel);
  const scale = useScale(channel, min, max);
  const needle = useLiveElement();

  const sweep = ring ? 360 : arc;
  const redStart = ring || redFrom === null ? null : scale.fraction(redFrom) * sweep;
  const tickAngles =
    ring || ticks === 0
      ? []
      : Array.from({ length: ticks + 1 }, (_, tick) => (tick / ticks) * sweep);
  const side = Math.min(inner.width, inner.height);

  const moveNeedle = () => {
    const raw = read();
    const shown = scale.shown(raw);
    const fraction = scale.fraction(shown);
    needle.style("stroke-dasharray", dashFor(fraction * sweep));
    needle.style(
      "stroke",
      fraction === 0 ? "none" : shown >= (redFrom ?? Infinity) ? palette.red : color,
    );
    return format(raw);
  };

  return (
    <div className="w-gauge" style={{ width: side, height: side }}>
      <svg viewBox="-50 -50 100 100">
        <g transform={`rotate(${ring ? -90 : -90 - sweep / 2})`}>
          <circle r={RADIUS} stroke={trackColor} strokeDasharray={dashFor(sweep)} />
          {redStart !== null && (
            <circle
              r={RADIUS}
              stroke={palette.red}
              opacity={0.35}
              strokeDasharray={dashFor(sweep - redStart)}
              transform={`rotate(${redStart})`}
            />
          )}
          <circle ref={needle.ref} r={RADIUS} />
          {tickAngles.map((angle) => (
            <line key={angle} x1={34} x2={31} transform={`rotate(${angle})`} />
          ))}
        </g>
      </svg>
      <div className="w-gauge-text">
        <LiveValue read={moveNeedle} fontSize={useFontSize(0.22, 0.22)} />
        <Label text={useChannelLabel(channel)} />
      </div>
    </div>
  );
}

export const gauge = propertySheet(Gauge, OPTIONS, { typography: true, valueSection: true });
