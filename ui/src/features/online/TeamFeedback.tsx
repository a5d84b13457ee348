import { useState } from "react";
import { isRecord } from "@/base/json";
import { Button, ConfirmDialog, Field, Hint, Select, useFieldLabel } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { fixedIn } from "@/telemetry/decimalMark";
import type { Account, Team } from "./account";
import { lapsOf, type SharedSession } from "./sharedSessions";

const MAX_NOTE = 2000;
const FEEDBACK_STATUSES = ["planned", "practicing", "completed"] as const;
type FeedbackStatus = (typeof FEEDBACK_STATUSES)[number];

/** A coach's note on a shared session or one of its laps, with the exercise it suggests. */
export interface Feedback {
  id: number;
  author: string;
  authorId: number;
  lapId: string | null;
  note: string;
  exercise: string;
  status: FeedbackStatus;
}

export const isFeedback = (item: unknown): item is Feedback =>
  isRecord(item) && typeof item.id === "number" && typeof item.note === "string";

/** One note, its status for the driver to set, and its deletion for its author or the owner. */
export function FeedbackCard({
  item,
  session,
  account,
  team,
  busy,
  act,
}: {
  item: Feedback;
  session: SharedSession;
  account: Account;
  team: Team;
  busy: boolean;
  act(method: string, params: object): void;
}) {
  const t = useT();
  const [asking, setAsking] = useState(false);
  const lap = lapsOf(session).find((entry) => entry.lapId === item.lapId);
  const where =
    item.lapId === null
      ? t("online.feedback.whole")
      : `${t("online.feedback.lap")} ${lap?.number ?? "?"}`;
  const ownSession = session.driverId === account.id;
  const mayDelete =
    team.role === "owner" || (team.role !== "driver" && item.authorId === account.id);
  const ids = { teamId: team.id, sessionId: session.id, feedbackId: item.id };
  const statusLabel = (status: FeedbackStatus) => t(`online.feedback.${status}`);
  return (
    <div className="online-feedback">
      <strong>{`${item.author} · ${where}`}</strong>
      <p className="online-note">{item.note}</p>
      {item.exercise && (
        <p className="online-note">{`${t("online.feedback.exercise")}: ${item.exercise}`}</p>
      )}
      {ownSession ? (
        <Field label={t("online.feedback.status")}>
          <Select
            value={item.status}
            disabled={busy}
            options={FEEDBACK_STATUSES.map((value) => ({ value, label: statusLabel(value) }))}
            onChange={(status) => act("feedback.status", { ...ids, status })}
          />
        </Field>
      ) : (
        <Hint>{statusLabel(item.status)}</Hint>
      )}
      {mayDelete && (
        <Button variant="ghost" disabled={busy} onClick={() => setAsking(true)}>
          {t("online.feedback.delete")}
        </Button>
      )}
      {asking && (
        <ConfirmDialog
          question={t("online.feedback.deleteConfirm")}
          confirm={t("online.feedback.delete")}
          onCancel={() => setAsking(false)}
          onConfirm={() => {
            setAsking(false);
            act("feedback.delete", ids);
          }}
        />
      )}
    </div>
  );
}

function NoteArea({
  value,
  onChange,
  required,
}: {
  value: string;
  onChange(text: string): void;
  required?: boolean;
}) {
  return (
    <textarea
      value={value}
      maxLength={MAX_NOTE}
      required={required}
      onChange={(event) => onChange(event.target.value)}
      {...useFieldLabel()}
    />
  );
}

/** A new note on the whole session or on one lap. */
export function FeedbackForm({
  session,
  busy,
  onAdd,
}: {
  session: SharedSession;
  busy: boolean;
  onAdd(lapId: string | null, note: string, exercise: string): Promise<boolean>;
}) {
  const t = useT();
  const language = useLanguage();
  const [lapId, setLapId] = useState("");
  const [note, setNote] = useState("");
  const [exercise, setExercise] = useState("");
  const options = [
    { value: "", label: t("online.feedback.whole") },
    ...lapsOf(session).map((lap) => ({
      value: lap.lapId,
      label: `${lap.number} · ${fixedIn(language, lap.timeMs / 1000, 3)}s`,
    })),
  ];
  return (
    <form
      className="online-form"
      onSubmit={(event) => {
        event.preventDefault();
        void onAdd(lapId || null, note.trim(), exercise.trim()).then((added) => {
          if (added) {
            setNote("");
            setExercise("");
          }
        });
      }}
    >
      <Field label={t("online.feedback.lap")}>
        <Select value={lapId} options={options} onChange={(id: string) => setLapId(id)} />
      </Field>
      <Field label={t("online.feedback.note")}>
        <NoteArea value={note} onChange={setNote} required />
      </Field>
      <Field label={t("online.feedback.exercise")}>
        <NoteArea value={exercise} onChange={setExercise} />
      </Field>
      <Button type="submit" disabled={busy || !note.trim()}>
        {t("online.feedback.add")}
      </Button>
    </form>
  );
}
