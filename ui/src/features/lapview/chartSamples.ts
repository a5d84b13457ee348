/** What a lap chart plots: a fixed number of samples across its window, whatever the trace length. */
import { extentOf } from "@/charts/series";
import { CHANNEL_IDS, type ChartChannel, type ChartWindow } from "./chartWindow";
import {
  PHASE_UNKNOWN,
  locateFraction,
  timeAtFraction,
  valueAt,
  type PreparedTrace,
} from "./trace";

export const CHART_SAMPLES = 601;

export interface ChartSamples {
  fractions: Float64Array;
  a: Float64Array | null;
  b: Float64Array | null;
  gap: Float64Array | null;
  /** Neither lap has a value of the channel in the window. */
  empty: boolean;
  extent: { min: number; max: number } | null;
}

/** In single mode the chart of speed and gap shows speed alone. */
export function shownChannel(channel: ChartChannel, single: boolean): ChartChannel {
  return single && (channel === "speedGap" || channel === "gap") ? "speed" : channel;
}

function channelOf(trace: PreparedTrace, channel: ChartChannel): Float32Array | null {
  if (channel === "gap") {
    return null;
  }
  return trace.channels.get(CHANNEL_IDS[channel]) ?? null;
}

export function sampleChart(
  a: PreparedTrace,
  b: PreparedTrace | null,
  channel: ChartChannel,
  { from, to }: ChartWindow,
): ChartSamples {
  const fractions = Float64Array.from(
    { length: CHART_SAMPLES },
    (_, index) => from + (index / (CHART_SAMPLES - 1)) * (to - from),
  );
  const sampled = (trace: PreparedTrace | null) => {
    const values = trace && channelOf(trace, channel);
    return values
      ? Float64Array.from(fractions, (fraction) => valueAt(values, locateFraction(trace, fraction)))
      : null;
  };
  const withGap = b && (channel === "speedGap" || channel === "gap");
  const gap = withGap
    ? Float64Array.from(
        fractions,
        (fraction) => timeAtFraction(a, fraction) - timeAtFraction(b, fraction),
      )
    : null;
  const [valuesA, valuesB] = [sampled(a), sampled(b)];
  const extent = extentOf(valuesA ?? [], valuesB ?? []);
  return {
    fractions,
    a: valuesA,
    b: valuesB,
    gap,
    empty: channel !== "gap" && extent === null,
    extent,
  };
}

/** The pedal phase under each pixel column of the strip. */
export function phaseColumns(
  trace: PreparedTrace,
  window: ChartWindow,
  columns: number,
): Uint8Array {
  const phases = new Uint8Array(Math.max(0, columns)).fill(PHASE_UNKNOWN);
  for (let column = 0; column < columns; column++) {
    const fraction = window.from + ((column + 0.5) / columns) * (window.to - window.from);
    phases[column] = trace.phase[locateFraction(trace, fraction).index] ?? PHASE_UNKNOWN;
  }
  return phases;
}

/**
 * Shares of the lap's distance spent braking, coasting and on the throttle. Each step counts
 * under the phase of its first point; null when no distance was counted.
 */
export function phaseShares(
  trace: PreparedTrace,
): { brake: number; coast: number; throttle: number } | null {
  const metres = [0, 0, 0];
  for (let index = 1; index < trace.d.length; index++) {
    const gain = (trace.d[index] ?? 0) - (trace.d[index - 1] ?? 0);
    const phase = trace.phase[index - 1] ?? PHASE_UNKNOWN;
    if (gain > 0 && phase !== PHASE_UNKNOWN) {
      metres[phase] = (metres[phase] ?? 0) + gain;
    }
  }
  const [coast, throttle, brake] = metres as [number, number, number];
  const total = coast + throttle + brake;
  return total > 0
    ? { brake: brake / total, coast: coast / total, throttle: throttle / total }
    : null;
}
