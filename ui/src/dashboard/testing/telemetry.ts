import { live } from "@/telemetry/live";
import type { CarStanding } from "@/telemetry/records";
import { CHANNELS, PACKET_RANK } from "@/telemetry/registry";
import type { Units } from "@/telemetry/units";

export const METRIC: Units = { speed: "kmh", temperature: "c", pressure: "psi" };

/** Puts a frame with only these channels into the live store. */
export function receive(values: Record<string, number>, cap = PACKET_RANK["packet.C"]): void {
  live.applyFrame({
    seq: live.seq + 1,
    t: 0,
    cap,
    source: 1,
    v: CHANNELS.map(({ id }) => values[id] ?? null),
  });
}

export function standing(position: number, fields: Partial<CarStanding> = {}): CarStanding {
  return {
    position,
    name: `Driver ${position}`,
    team: null,
    number: null,
    class: null,
    classPosition: null,
    laps: null,
    lastLapMs: null,
    bestLapMs: null,
    gapMs: null,
    lapsDown: null,
    intervalMs: null,
    inPit: false,
    pitStops: null,
    tyre: null,
    tyreAgeLaps: null,
    out: false,
    player: false,
    ...fields,
  };
}
