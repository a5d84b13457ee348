import { useMemo, useState } from "react";
import { tryRequest } from "@/bridge/bridge";
import type { SessionProgress } from "@/bridge/methods/report";
import { Heading, Hint } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import type { LapPick } from "@/bridge/methods/laps";
import { useStoredReply } from "@/state/useStoredReply";
import { formatLapTime } from "@/telemetry/times";
import { LapView } from "../../lapview/LapView";
import { bestLapOf, pickOf, pickKey } from "../../laps/picks";
import { formatShortStart } from "../../laps/wording";
import { StudyChoices } from "../../report/StudyChoices";
import { zonesOfLap } from "../zones";

interface SessionBest {
  session: SessionProgress;
  pick: LapPick;
}

/** One session's best lap against another's, braking zone by braking zone. */
export function EvolutionStudy({ sessions }: { sessions: readonly SessionProgress[] }) {
  const t = useT();
  const locale = localeOf(useLanguage());
  const ids = sessions.map((session) => session.sessionId).join(",");
  const bests = useStoredReply(async () => {
    const newest = [...sessions].sort((a, b) => b.startedMs - a.startedMs);
    const found: SessionBest[] = [];
    for (const session of newest) {
      const laps = (await tryRequest("list_laps", { sessionId: session.sessionId })) ?? [];
      const best = bestLapOf(laps.filter((lap) => lap.hasTrace));
      if (best) {
        found.push({ session, pick: pickOf(session.sessionId, best) });
      }
    }
    return found;
  }, [ids]);
  const [chosen, setChosen] = useState<{ a?: string; b?: string }>({});
  const found = bests.data ?? [];
  const record = found.reduce<SessionBest | undefined>(
    (fastest, one) => (!fastest || one.pick.timeMs < fastest.pick.timeMs ? one : fastest),
    undefined,
  );
  const a = found.find((one) => pickKey(one.pick) === chosen.a) ?? found[0];
  const fallbackB = record && record !== a ? record : found[1];
  const b = found.find((one) => pickKey(one.pick) === chosen.b) ?? fallbackB;
  const aSession = a?.pick.sessionId;
  const analyses = useStoredReply(
    async () =>
      aSession ? ((await tryRequest("lap_analyses", { sessionId: aSession })) ?? []) : [],
    [aSession],
  );
  const zones = useMemo(
    () => (a ? zonesOfLap(analyses.data ?? [], a.pick) : []),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the pick by its identity
    [analyses.data, a && pickKey(a.pick)],
  );
  if (found.length < 2 || !a || !b) {
    return null;
  }
  const label = (one: SessionBest) => {
    const name = one.session.title || formatShortStart(one.session.startedMs, locale);
    const star = one === record ? ` ★ ${t("progress.record")}` : "";
    return `${name} · ${formatLapTime(one.pick.timeMs)}${star}`;
  };
  const options = found.map((one) => ({ value: pickKey(one.pick), label: label(one) }));
  const same = pickKey(a.pick) === pickKey(b.pick);
  return (
    <section className="evolution-study">
      <Heading>{t("progress.evolution")}</Heading>
      <Hint>{t("progress.evolutionHint")}</Hint>
      <StudyChoices
        className="row analysis-pickers"
        options={options}
        choices={[
          {
            label: t("laps.session"),
            value: pickKey(a.pick),
            onChange: (key) => setChosen((now) => ({ ...now, a: key })),
          },
          {
            label: t("progress.against"),
            value: pickKey(b.pick),
            onChange: (key) => setChosen((now) => ({ ...now, b: key })),
          },
        ]}
      />
      <LapView
        key={`${pickKey(a.pick)}-${pickKey(b.pick)}`}
        compact
        a={a.pick}
        b={same ? null : b.pick}
        names={[label(a), same ? "" : label(b)]}
        rows={[undefined, undefined]}
        zones={zones}
      />
    </section>
  );
}
