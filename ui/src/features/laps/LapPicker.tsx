import { useEffect, useEffectEvent, type CSSProperties } from "react";
import { request } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Select } from "@/controls";
import { useT, type Translate } from "@/i18n";
import type { LapPick } from "@/bridge/methods/laps";
import { useStoredReply } from "@/state/useStoredReply";
import type { LapSummary } from "@/telemetry/records";
import { formatLapTime } from "@/telemetry/times";
import { NO_VALUE } from "@/telemetry/wording";
import { bestLapOf, chosenLap, isSamePick, pickKey, pickOf, sessionPick } from "./picks";
import { SessionChoice } from "./SessionChoice";
import { dotted } from "./wording";
import "./LapPicker.css";

function lapLabel(t: Translate, lap: LapSummary, best: boolean): string {
  const flaw = lap.valid ? "" : ` (${t(lap.drift ? "laps.drift" : "laps.invalid")})`;
  return dotted(
    t("laps.lap", { n: lap.number }),
    formatLapTime(lap.timeMs) + (best ? " ★" : "") + flaw,
    lap.rewinds > 0 && t("laps.rewinds", { n: lap.rewinds }),
  );
}

async function tracedLaps(sessionId: string | undefined): Promise<LapSummary[]> {
  const laps = sessionId ? await request("list_laps", { sessionId }) : [];
  return laps.filter((lap) => lap.hasTrace);
}

interface LapPickerProps {
  label: string;
  /** The lap's colour, for the label. */
  color?: string;
  /** The newest sessions with laps. */
  sessions: readonly StoredSession[];
  /** The row of the pick's session. */
  chosen: StoredSession | null | undefined;
  pick: LapPick | null;
  /** Also called unasked, to complete a pick of a session with that session's best lap. */
  onChange(pick: LapPick | null): void;
}

export function LapPicker({ label, color, sessions, chosen, pick, onChange }: LapPickerProps) {
  const t = useT();
  const sessionId = pick?.sessionId;
  const reply = useStoredReply(() => tracedLaps(sessionId), [sessionId]);
  const laps = reply.data ?? [];
  const best = bestLapOf(laps);
  const choices = laps.map((lap) => ({ lap, pick: pickOf(sessionId ?? "", lap) }));
  const current = pick && choices.find((choice) => isSamePick(choice.pick, pick));

  const completion = pick && !chosenLap(pick) ? (best ?? laps[0]) : undefined;
  const complete = useEffectEvent((lap: LapSummary) => onChange(pickOf(sessionId ?? "", lap)));
  useEffect(() => {
    if (completion) {
      complete(completion);
    }
  }, [completion]);

  const lacksLaps = sessionId && !reply.loading && laps.length === 0;
  const placeholder = { value: "", label: lacksLaps ? t("laps.noDetailedLaps") : NO_VALUE };
  return (
    <div className="lap-picker" role="group" aria-label={label}>
      <span className="lap-picker-label" style={{ "--lap": color } as CSSProperties}>
        {label}
      </span>
      <SessionChoice
        none
        listed={sessions}
        chosen={chosen}
        value={sessionId ?? ""}
        onChange={(id) => onChange(id ? sessionPick(id) : null)}
      />
      <Select
        label={t("laps.lapChoice")}
        value={pickKey(current?.pick ?? null)}
        disabled={laps.length === 0}
        onChange={(key) => onChange(choices.find((one) => pickKey(one.pick) === key)?.pick ?? pick)}
        options={[
          ...(current ? [] : [placeholder]),
          ...choices.map(({ lap, pick }) => ({
            value: pickKey(pick),
            label: lapLabel(t, lap, lap === best),
          })),
        ]}
      />
    </div>
  );
}
