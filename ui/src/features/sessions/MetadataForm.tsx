import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { SessionPatch } from "@/bridge/methods/library";
import type { SessionCatalogEntry, StoredSession } from "@/bridge/methods/sessions";
import { SESSION_TYPES, type SessionType } from "@/bridge/methods/sessions";
import { Banner, Button, Checkbox, Field, Hint, Input, Select } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { GAMES, type GameId } from "@/telemetry/games";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { dotted } from "../laps/wording";

const MAX_TITLE = 120;
const MAX_NOTES = 8000;

interface MetadataFormProps {
  row: StoredSession;
  catalog: readonly SessionCatalogEntry[];
  onSaved(): void;
}

/** The name as the driver may edit it: a name that only says it is unknown starts empty. */
function editableName(name: string | null, display: (name: string) => string): string {
  return name && display(name) === name ? name : "";
}

export function MetadataForm({ row, catalog, onSaved }: MetadataFormProps) {
  const t = useT();
  const language = useLanguage();
  const [title, setTitle] = useState(row.title ?? "");
  const [notes, setNotes] = useState(row.notes ?? "");
  const [association, setAssociation] = useState("");
  const [gameId, setGameId] = useState<string>(row.gameId ?? "");
  const storedCar = editableName(row.carName, (name) => carDisplayName(name, "en"));
  const storedTrack = editableName(row.trackName, (name) => trackDisplayName(name, "en"));
  const [carName, setCarName] = useState(storedCar);
  const [trackName, setTrackName] = useState(storedTrack);
  const [sessionType, setSessionType] = useState<SessionType>(row.sessionType ?? "unknown");
  const [excluded, setExcluded] = useState(row.excludedFromStats);
  const [saving, setSaving] = useState(false);
  const [failed, setFailed] = useState(false);
  const open = row.status === "open";

  async function save() {
    const patch: SessionPatch = { title, notes, excludedFromStats: excluded };
    if (association) {
      patch.contextSessionId = association;
    } else {
      if (gameId && gameId !== row.gameId) {
        patch.gameId = gameId as GameId;
      }
      if (carName !== storedCar) {
        patch.carName = carName;
      }
      if (trackName !== storedTrack) {
        patch.trackName = trackName;
      }
    }
    if (sessionType !== (row.sessionType ?? "unknown")) {
      patch.sessionType = sessionType;
    }
    setSaving(true);
    setFailed(false);
    try {
      await request("update_session_metadata", { sessionId: row.id, patch });
      onSaved();
    } catch {
      setFailed(true);
    } finally {
      setSaving(false);
    }
  }

  const others = catalog.filter((entry) => entry.id !== row.id);
  return (
    <form
      className="metadata-form"
      onSubmit={(event) => {
        event.preventDefault();
        void save();
      }}
    >
      <Field label={t("history.title")}>
        <Input value={title} maxLength={MAX_TITLE} onChange={setTitle} />
      </Field>
      <Field label={t("history.notes")} wide>
        <textarea
          rows={3}
          maxLength={MAX_NOTES}
          value={notes}
          onChange={(event) => setNotes(event.target.value)}
        />
      </Field>
      <fieldset disabled={saving || open}>
        <legend>{t("history.context")}</legend>
        {open && <Hint>{t("history.contextAfterEnd")}</Hint>}
        <Field label={t("history.associate")}>
          <Select
            value={association}
            onChange={(value) => setAssociation(String(value))}
            options={[
              { value: "", label: t("history.keepContext") },
              ...others.map((entry) => ({
                value: entry.id,
                label: dotted(
                  (entry.gameId ?? "").toUpperCase(),
                  carDisplayName(entry.carName, language),
                  trackDisplayName(entry.trackName, language),
                ),
              })),
            ]}
          />
        </Field>
        {!association && (
          <div className="row">
            <Field label={t("history.game")}>
              <Select
                value={gameId}
                onChange={(value) => setGameId(String(value))}
                options={[
                  { value: "", label: t("history.gameUnknown") },
                  ...GAMES.map((game) => ({ value: game.id, label: game.short })),
                ]}
              />
            </Field>
            <Field label={t("sessions.vehicle")}>
              <Input
                value={carName}
                maxLength={MAX_TITLE}
                placeholder={storedCar ? undefined : carDisplayName(row.carName, language)}
                onChange={setCarName}
              />
            </Field>
            <Field label={t("sessions.track")}>
              <Input
                value={trackName}
                maxLength={MAX_TITLE}
                placeholder={storedTrack ? undefined : trackDisplayName(row.trackName, language)}
                onChange={setTrackName}
              />
            </Field>
          </div>
        )}
      </fieldset>
      <Field label={t("history.type")}>
        <Select<SessionType>
          value={sessionType}
          onChange={setSessionType}
          options={SESSION_TYPES.map((type) => ({ value: type, label: t(`history.type.${type}`) }))}
        />
      </Field>
      <Checkbox checked={excluded} onChange={setExcluded} label={t("history.exclude")} />
      <Button type="submit" variant="primary" disabled={saving}>
        {saving ? t("history.saving") : t("history.save")}
      </Button>
      {failed && <Banner>{t("sessions.saveFailed")}</Banner>}
    </form>
  );
}
