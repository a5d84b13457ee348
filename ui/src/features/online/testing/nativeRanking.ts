/** The native side's ranking queue and consent, in memory, for tests of the online features. */
import type { RankingRecord } from "@/bridge/methods/online";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";

export function queuedLaps(count: number, generation = 1): RankingRecord[] {
  return Array.from({ length: count }, (_, index) => ({
    sourceSessionId: "s1",
    lapId: `lap-${index}`,
    completedMs: 1_767_225_600_000 + index,
    timeMs: 65_123 + index,
    gameId: "gt7",
    trackKey: "spa",
    trackName: "Spa",
    carKey: "gt7:3365",
    carName: "GR86",
    vehicleClassKey: null,
    vehicleClassName: null,
    sessionType: "timeTrial",
    consentGeneration: generation,
  }));
}

/** `answers` are those of the native side's other methods. */
export function fakeRankingSide(
  laps: RankingRecord[] = [],
  answers: Parameters<typeof fakeNativeSide>[0] = {},
) {
  const queue = [...laps];
  const consent = { enabled: false, generation: 0, pending: false };
  const side = fakeNativeSide({
    ...answers,
    ranking_pending: ({ limit }) => queue.slice(0, limit),
    ranking_ack_many: ({ pairs }) => {
      for (const pair of pairs) {
        const index = queue.findIndex((lap) => lap.lapId === pair.lapId);
        if (index >= 0) {
          queue.splice(index, 1);
        }
      }
      return null;
    },
    ranking_set_local_consent: ({ enabled, generation, pendingServerRevocation }) => {
      Object.assign(consent, { enabled, generation, pending: pendingServerRevocation });
      return { enabled, generation };
    },
    ranking_revocation_pending: () => consent.pending,
    ranking_revocation_generation: () => (consent.pending ? consent.generation : null),
    ranking_reconcile_local_consent: ({ generation, enabled }) => {
      Object.assign(consent, { enabled, generation, pending: false });
      return { applied: true };
    },
    ranking_ack_revocation: () => {
      consent.pending = false;
      return null;
    },
  });
  return { ...side, queue, consent };
}
