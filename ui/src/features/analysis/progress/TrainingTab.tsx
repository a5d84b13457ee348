import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { GoalState, TrainingGoal } from "@/bridge/methods/report";
import { Badge, Banner, Button, Field, Hint, Select } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useFollowing } from "@/state/following";
import { openAnalysis } from "@/state/navigation";
import { useLastStoredAnswer, useStoredReply } from "@/state/useStoredReply";
import { gameById, isGameId } from "@/telemetry/games";
import { carDisplayName, NO_VALUE, trackDisplayName } from "@/telemetry/wording";
import { useLinkState } from "../../engineer/role";
import { dotted } from "../../laps/wording";
import { textOf } from "../../report/findings";

const STATES: readonly GoalState[] = ["planned", "practicing", "completed"];
const TONE = { completed: "ok", practicing: "info", planned: "neutral" } as const;
const MAX_NOTES = 2000;

function GoalCard({
  goal,
  onSaved,
  onDeleted,
}: {
  goal: TrainingGoal;
  onSaved(goal: TrainingGoal): void;
  onDeleted(): void;
}) {
  const t = useT();
  const language = useLanguage();
  const readOnly = useFollowing((state) => state.following);
  const [state, setState] = useState(goal.state);
  const [notes, setNotes] = useState(goal.notes);
  const [message, setMessage] = useState<"saved" | "failed" | "gone" | null>(null);
  const [confirming, setConfirming] = useState(false);
  const changed = state !== goal.state || notes !== goal.notes;
  const game = goal.context.gameId;

  async function save() {
    try {
      const saved = await request("training_goal_update", {
        id: goal.id,
        ...(state !== goal.state ? { state } : {}),
        ...(notes !== goal.notes ? { notes } : {}),
      });
      onSaved(saved);
      setMessage("saved");
    } catch {
      setMessage("failed");
    }
  }

  async function viewSection() {
    try {
      const source = await request("training_goal_source", { id: goal.id });
      if (!source) {
        setMessage("gone");
        return;
      }
      const pick = {
        sessionId: source.sessionId,
        lapId: source.lapId || undefined,
        lap: source.lap,
        timeMs: source.timeMs,
      };
      openAnalysis({ tab: "lap", lap: pick, focus: { ...pick, fraction: source.fraction } });
    } catch {
      setMessage("failed");
    }
  }

  async function remove() {
    try {
      await request("training_goal_delete", { id: goal.id });
      onDeleted();
    } catch {
      setMessage("failed");
    }
  }

  return (
    <article className="goal-card">
      <header className="row">
        <strong>
          {dotted(
            isGameId(game) ? gameById(game).short : NO_VALUE,
            t("laps.braking", { n: goal.zone }),
          )}
        </strong>
        <Badge tone={TONE[goal.state]}>{t(`training.state.${goal.state}`)}</Badge>
      </header>
      <span className="muted">
        {dotted(carDisplayName(goal.carName, language), trackDisplayName(goal.trackName, language))}
      </span>
      <p>{textOf(t, `coaching.exercise.${goal.exercise}`) ?? goal.exercise}</p>
      {readOnly ? (
        goal.notes && <p>{goal.notes}</p>
      ) : (
        <div className="row goal-edit">
          <Field label={t("training.status")}>
            <Select<GoalState>
              value={state}
              onChange={setState}
              options={STATES.map((value) => ({ value, label: t(`training.state.${value}`) }))}
            />
          </Field>
          <Field label={t("history.notes")} wide>
            <textarea
              rows={3}
              maxLength={MAX_NOTES}
              value={notes}
              onChange={(event) => setNotes(event.target.value)}
            />
          </Field>
        </div>
      )}
      <div className="row">
        <Button icon="Map" onClick={() => void viewSection()}>
          {t("coaching.viewSection")}
        </Button>
        {!readOnly && (
          <Button variant="primary" disabled={!changed} onClick={() => void save()}>
            {t("training.save")}
          </Button>
        )}
        {!readOnly &&
          (confirming ? (
            <>
              <Hint>{t("training.confirmDelete")}</Hint>
              <Button variant="danger" onClick={() => void remove()}>
                {t("training.confirm")}
              </Button>
              <Button variant="ghost" onClick={() => setConfirming(false)}>
                {t("reference.cancel")}
              </Button>
            </>
          ) : (
            <Button variant="ghost" icon="Trash2" onClick={() => setConfirming(true)}>
              {t("training.delete")}
            </Button>
          ))}
      </div>
      {message === "saved" && <Hint>{t("training.saved")}</Hint>}
      {message === "gone" && <Banner tone="info">{t("training.sourceGone")}</Banner>}
      {message === "failed" && <Banner>{t("coaching.saveFailed")}</Banner>}
    </article>
  );
}

export function TrainingTab() {
  const t = useT();
  const followed = useFollowing((state) => state.driverName);
  // The driver's app answers only while the link is up, so each change of it asks again.
  const link = useLinkState();
  const [filter, setFilter] = useState<GoalState | "all">("all");
  const loaded = useStoredReply(() => request("training_goals"), [followed, link]);
  // A reload that fails leaves the exercises already shown.
  const list = useLastStoredAnswer(loaded.data);
  const [edits, setEdits] = useState<{ saved: Record<string, TrainingGoal>; deleted: Set<string> }>(
    {
      saved: {},
      deleted: new Set(),
    },
  );
  const goals = (list ?? [])
    .filter((goal) => !edits.deleted.has(goal.id))
    .map((goal) => edits.saved[goal.id] ?? goal);
  const shown = goals.filter((goal) => filter === "all" || goal.state === filter);
  return (
    <div className="analysis-tab training-tab">
      <Hint>{t("training.intro")}</Hint>
      <Hint>{t("training.manual")}</Hint>
      {loaded.error && (
        <Banner action={<Button onClick={loaded.reload}>{t("sessions.retry")}</Button>}>
          {t("training.loadFailed")}
        </Banner>
      )}
      {!list ? (
        !loaded.error && <Hint>{t("training.loading")}</Hint>
      ) : goals.length === 0 ? (
        <Hint>{t("training.empty")}</Hint>
      ) : (
        <>
          <Field label={t("training.filter")}>
            <Select<GoalState | "all">
              value={filter}
              onChange={setFilter}
              options={[
                { value: "all", label: t("training.allStates") },
                ...STATES.map((value) => ({ value, label: t(`training.state.${value}`) })),
              ]}
            />
          </Field>
          {shown.length === 0 && <Hint>{t("training.noneWithState")}</Hint>}
          {shown.map((goal) => (
            <GoalCard
              key={goal.id}
              goal={goal}
              onSaved={(saved) =>
                setEdits((now) => ({ ...now, saved: { ...now.saved, [saved.id]: saved } }))
              }
              onDeleted={() =>
                setEdits((now) => ({ ...now, deleted: new Set([...now.deleted, goal.id]) }))
              }
            />
          ))}
        </>
      )}
    </div>
  );
}
