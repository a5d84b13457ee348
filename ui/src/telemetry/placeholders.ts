/** A believable mid-race moment, shown in the editor while no game is sending. */
import { channelById, CHANNELS, type ChannelDef } from "./registry";

const SAMPLE_VALUES: Record<string, number> = {
  "vehicle.speed": 58.3,
  "engine.rpm": 6840,
  "engine.alertRpmMin": 7000,
  "engine.alertRpmMax": 8000,
  "engine.rpmRatio": 0.855,
  "transmission.gear": 4,
  "transmission.suggestedGear": 5,
  "inputs.throttle": 86,
  "inputs.brake": 0,
  "inputs.clutch": 0,
  "fuel.level": 41.6,
  "fuel.capacity": 100,
  "fuel.percent": 41.6,
  "fuel.lapsRemaining": 16.3,
  "fuel.timeRemaining": 1_467_000,
  "fuel.avgRolling": 2.55,
  "fuel.avg3": 2.55,
  "fuel.avg5": 2.58,
  "fuel.avgAll": 2.6,
  "fuel.usedThisLap": 1.2,
  "fuel.usedLastLap": 2.53,
  "fuel.requiredToFinish": 30.6,
  "fuel.projectedAtFinish": 11,
  "fuel.surplusLaps": 4.3,
  "fuel.targetPerLap": 3.47,
  "fuel.trend": -0.02,
  "session.raceLapsRemaining": 12,
  "timing.lapCount": 7,
  "timing.totalLaps": 20,
  "timing.currentLapTime": 47_218,
  "timing.lastLap": 101_874,
  "timing.bestLap": 101_203,
  "timing.sessionBest": 101_203,
  "timing.referenceLap": 101_203,
  "timing.predictedLap": 101_086,
  "timing.theoreticalBest": 100_612,
  "timing.lastVsBest": 671,
  "timing.lapProgress": 0.46,
  "delta.live": -117,
  "delta.trend": -40,
  "timing.sector": 2,
  "timing.sectorTime": 14_020,
  "timing.lastSectorTime": 33_190,
  "timing.bestSectorTime": 33_550,
  "timing.sectorDelta": -210,
  "tyres.fl.temperature": 78,
  "tyres.fr.temperature": 81,
  "tyres.rl.temperature": 74,
  "tyres.rr.temperature": 76,
  "motion.gLateral": 1.34,
  "motion.gLongitudinal": -0.42,
  "steering.wheelRotation": 0.35,
  "session.dayProgression": 50_400_000,
  "connection.packetRate": 60,
  "connection.state": 3,
  "connection.packetType": 4,
  "session.source": 1,
};

const SAMPLES_BY_WORD = [
  ["suspension", 0.078],
  ["slip", 0.02],
  ["linearSpeed", 58.3],
  ["radius", 0.33],
] as const;

const SAMPLE_TIME_MS = 95_432;

const SAMPLE_TEXTS: Record<string, string> = {
  "vehicle.carName": "Sample Car GT3 '24",
  "vehicle.manufacturer": "Manufacturer",
  "vehicle.category": "GR3",
  "session.trackName": "Unknown Track",
  "connection.psIp": "192.168.0.10",
};

function plausibleValue({ id, kind, min, max }: ChannelDef): number {
  switch (kind) {
    case "bool":
      return /onTrack|inGear/.test(id) ? 1 : 0;
    case "enum":
      return id.startsWith("surface.") ? 1 : 0;
    case "time":
      return SAMPLE_TIME_MS;
    default: {
      const inRange = min !== null && max !== null ? min + 0.6 * (max - min) : 0;
      return SAMPLES_BY_WORD.find(([word]) => id.includes(word))?.[1] ?? inRange;
    }
  }
}

/** By channel index. */
export const PLACEHOLDER_VALUES: readonly number[] = CHANNELS.map(
  (channel) => SAMPLE_VALUES[channel.id] ?? plausibleValue(channel),
);

export function placeholderText(channelId: string): string | undefined {
  const channel = channelById(channelId);
  return channel?.kind === "text" ? (SAMPLE_TEXTS[channelId] ?? channel.label) : undefined;
}
