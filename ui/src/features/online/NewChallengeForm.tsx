import { useState } from "react";
import { Button, Field, Hint, Input, Select } from "@/controls";
import { localeOf, useLanguage } from "@/i18n";
import type { Team } from "./account";
import { hasKnownContext, sourceLabel, type Metric, type Scope, type Source } from "./challenges";
import { challengeText, type ChallengeTextKey } from "./challengeTexts";

const MAX_TITLE = 80;
const DAY_MS = 86_400_000;

/** What `challenge.create` is asked for, the session included. */
export interface NewChallenge {
  title: string;
  scope: Scope;
  metric: Metric;
  sessionId: number;
  startsMs: number;
  endsMs: number;
  confirmPublic: boolean;
}

interface NewChallengeFormProps {
  sources: readonly Source[];
  team: Team | undefined;
  busy: boolean;
  /** Calls `clear` once the service has taken the challenge, so a failed one keeps its name. */
  onCreate(challenge: NewChallenge, clear: () => void): void;
}

/** A local date-time input's value. */
function localInput(ms: number): string {
  const date = new Date(ms - new Date(ms).getTimezoneOffset() * 60_000);
  return date.toISOString().slice(0, 16);
}

/** The folded form that starts a challenge from one of the driver's shared sessions. */
export function NewChallengeForm({ sources, team, busy, onCreate }: NewChallengeFormProps) {
  const language = useLanguage();
  const say = (key: ChallengeTextKey) => challengeText(language, key);
  const locale = localeOf(language);
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState(() => ({
    scope: "global" as Scope,
    metric: "bestLap" as Metric,
    title: "",
    source: null as number | null,
    start: localInput(Date.now() - DAY_MS),
    end: localInput(Date.now() + 7 * DAY_MS),
    consent: false,
  }));

  const teamAllowed = team !== undefined && team.role !== "driver";
  const creatable = sources.filter(
    (source) =>
      hasKnownContext(source) && (form.scope !== "team" || source.teamId === (team?.id ?? null)),
  );
  const creatingSource = creatable.find((source) => source.id === form.source) ?? creatable[0];

  const create = () => {
    if (!creatingSource) {
      return;
    }
    const challenge = {
      title: form.title.trim(),
      scope: form.scope,
      metric: form.metric,
      sessionId: creatingSource.id,
      startsMs: new Date(form.start).getTime(),
      endsMs: new Date(form.end).getTime(),
      confirmPublic: form.consent,
    };
    onCreate(challenge, () => setForm((before) => ({ ...before, title: "", consent: false })));
  };

  return (
    <details open={open} onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>{say("create")}</summary>
      <Hint>{say("limits")}</Hint>
      {sources.some(hasKnownContext) ? (
        <div className="challenge-form">
          <Field label={say("name")}>
            <Input
              value={form.title}
              maxLength={MAX_TITLE}
              required
              onChange={(title) => setForm({ ...form, title })}
            />
          </Field>
          <Field label={say("scope")}>
            <Select
              value={form.scope}
              options={[
                { value: "global" as Scope, label: say("global") },
                ...(teamAllowed ? [{ value: "team" as Scope, label: say("team") }] : []),
              ]}
              onChange={(scope) => setForm({ ...form, scope, consent: false, source: null })}
            />
          </Field>
          <Field label={say("metric")}>
            <Select
              value={form.metric}
              options={[
                { value: "bestLap" as Metric, label: say("bestLap") },
                { value: "consistency" as Metric, label: say("consistency") },
              ]}
              onChange={(metric) => setForm({ ...form, metric })}
            />
          </Field>
          {creatingSource && (
            <Field label={say("context")}>
              <Select
                value={creatingSource.id}
                options={creatable.map((source) => ({
                  value: source.id,
                  label: sourceLabel(source, locale),
                }))}
                onChange={(source) => setForm({ ...form, source })}
              />
            </Field>
          )}
          <Field label={say("start")}>
            <Input
              type="datetime-local"
              value={form.start}
              onChange={(start) => setForm({ ...form, start })}
            />
          </Field>
          <Field label={say("end")}>
            <Input
              type="datetime-local"
              value={form.end}
              onChange={(end) => setForm({ ...form, end })}
            />
          </Field>
          <Hint>{`${say("timezone")}: ${Intl.DateTimeFormat().resolvedOptions().timeZone}`}</Hint>
          {form.scope === "global" && (
            <label className="challenge-consent">
              <input
                type="checkbox"
                checked={form.consent}
                onChange={(event) => setForm({ ...form, consent: event.target.checked })}
              />
              <span>{say("createConsent")}</span>
            </label>
          )}
          <Button
            variant="primary"
            disabled={
              busy ||
              !creatingSource ||
              !form.title.trim() ||
              (form.scope === "global" && !form.consent)
            }
            onClick={create}
          >
            {say("create")}
          </Button>
        </div>
      ) : (
        <Hint>{say("noSource")}</Hint>
      )}
    </details>
  );
}
