import { useCallback, useState } from "react";
import { request } from "@/bridge/bridge";
import type { SessionFilters, StoredSession } from "@/bridge/methods/sessions";
import {
  Banner,
  Button,
  Card,
  Checkbox,
  EmptyState,
  Field,
  Heading,
  Hint,
  IconButton,
  Input,
  TextInput,
} from "@/controls";
import { useT } from "@/i18n";
import { useFollowing } from "@/state/following";
import { useStoredReply } from "@/state/useStoredReply";
import { OFFERED_SESSIONS } from "../laps/storedSessions";
import { SessionChoice } from "../laps/SessionChoice";
import {
  canSaveSetup,
  duplicateOf,
  emptyRow,
  emptySetupForm,
  MAX_KEY,
  MAX_NAME,
  MAX_NOTES,
  MAX_PARAMETERS,
  MAX_UNIT,
  MAX_VALUE,
  parametersOf,
  sourceSessions,
  type ParameterRow,
  type SetupForm,
} from "./setupForm";
import type { SavedSetup } from "@/bridge/methods/setups";
import { SetupParameterTable } from "./SetupParameterTable";
import { NotLoaded } from "./NotLoaded";
import { useSetupData } from "./useSetupData";

function sourceLabel(session: StoredSession): string {
  return [session.carName, session.trackName, session.title || session.id]
    .filter(Boolean)
    .join(" · ");
}

/** The newest of the driver's own sessions of the game that match `filters` and name a car. */
async function findSources(
  gameId: string,
  filters: SessionFilters,
  limit = OFFERED_SESSIONS,
): Promise<StoredSession[]> {
  const page = await request("query_sessions", {
    filters: { ...filters, gameId: gameId as SessionFilters["gameId"], origin: "own" },
    offset: 0,
    limit,
    sort: "newest",
  });
  return sourceSessions(page.items, gameId);
}

function ParameterRows({
  rows,
  onChange,
}: {
  rows: ParameterRow[];
  onChange(rows: ParameterRow[]): void;
}) {
  const t = useT();
  const set = (index: number, changes: Partial<ParameterRow>) =>
    onChange(rows.map((row, at) => (at === index ? { ...row, ...changes } : row)));
  return (
    <>
      {rows.map((row, index) => {
        const n = index + 1;
        return (
          <div key={index} className="setup-param-row">
            <Input
              value={row.key}
              maxLength={MAX_KEY}
              label={t("setupLibrary.parameter", { n })}
              placeholder={t("setupLibrary.parameter", { n })}
              onChange={(key) => set(index, { key })}
            />
            <Input
              value={row.value}
              maxLength={MAX_VALUE}
              inputMode="decimal"
              label={t("setupLibrary.value", { n })}
              placeholder={t("setupLibrary.value", { n })}
              onChange={(value) => set(index, { value })}
            />
            <Input
              value={row.unit}
              maxLength={MAX_UNIT}
              label={t("setupLibrary.unit", { n })}
              placeholder={t("setupLibrary.unit", { n })}
              onChange={(unit) => set(index, { unit })}
            />
            <IconButton
              icon="Trash2"
              label={t("setupLibrary.remove", { n })}
              disabled={rows.length === 1}
              onClick={() => onChange(rows.filter((_, at) => at !== index))}
            />
          </div>
        );
      })}
      <div className="row">
        <Button
          icon="Plus"
          disabled={rows.length >= MAX_PARAMETERS}
          onClick={() => onChange([...rows, emptyRow()])}
        >
          {t("setupLibrary.add")}
        </Button>
      </div>
    </>
  );
}

/** The driver's named setups for the current game, made from a recorded session's car. */
export function SetupLibrary({ gameId }: { gameId: string }) {
  const t = useT();
  const readOnly = useFollowing((following) => following.following);
  const driverName = useFollowing((following) => following.driverName);
  const library = useSetupData(undefined, [gameId, readOnly, driverName]);
  // A page of the newest, and a search for older ones: never the whole history. A followed
  // driver's setups are only shown, so their sessions are not asked for over the link.
  const listed = useStoredReply(
    async () => (readOnly ? [] : findSources(gameId, {})),
    [gameId, readOnly, driverName],
  );
  const find = useCallback((search: string) => findSources(gameId, { search }), [gameId]);
  const [source, setSource] = useState<StoredSession>();
  const [form, setForm] = useState<SetupForm>(emptySetupForm);
  const { busy, writeFailed } = library;

  if (!library.data || !listed.data) {
    const failed = library.loadFailed || (Boolean(listed.error) && !listed.data);
    const retry = () => {
      library.reload();
      listed.reload();
    };
    return <NotLoaded failed={failed} text={t("setupLibrary.loadError")} retry={retry} />;
  }
  const sources = listed.data;
  const setups = library.data.setups.filter(
    (setup) => setup.gameId === gameId && (!source || setup.carKey === source.carKey),
  );
  const editing = form.editing !== null;
  const change = (changes: Partial<SetupForm>) =>
    setForm((current) => ({ ...current, ...changes }));

  // A failed write keeps the form as typed.
  const write = (send: () => Promise<unknown>) =>
    library.write(send, () => setForm(emptySetupForm()));

  function save() {
    const { name, notes } = form;
    if (form.editing) {
      const id = form.editing;
      void write(() => request("setup_update", { id, name: name.trim(), notes }));
    } else if (source) {
      const trackSpecific = form.trackSpecific && Boolean(source.trackKey);
      const parameters = parametersOf(form);
      void write(() =>
        request("setup_save", {
          sessionId: source.id,
          name: name.trim(),
          notes,
          trackSpecific,
          parameters,
        }),
      );
    }
  }

  function remove(setup: SavedSetup) {
    if (confirm(t("setupLibrary.deleteConfirm"))) {
      void write(() => request("setup_delete", { id: setup.id }));
    }
  }

  async function duplicate(setup: SavedSetup) {
    const copy = duplicateOf(setup, sources, t("setupLibrary.copy"));
    let found = sources.find((session) => session.id === copy.sourceId);
    if (!found) {
      // An older session of the car, beyond the newest that are offered.
      const { carKey, trackKey } = setup;
      const older = await findSources(gameId, { carKey, trackKey }, 1).catch(() => []);
      found = older[0];
    }
    setSource(found);
    setForm(copy.form);
  }

  const formOpen = !readOnly && (Boolean(source) || editing);
  return (
    <div className="setup-library">
      {readOnly && <Hint>{t("setupLibrary.readOnly")}</Hint>}
      {!readOnly && sources.length === 0 && <Hint>{t("setupLibrary.needSession")}</Hint>}
      {!readOnly && sources.length > 0 && (
        <Field label={t("setupLibrary.source")}>
          <SessionChoice
            none
            noneLabel={t("setupLibrary.chooseSource")}
            label={t("setupLibrary.source")}
            optionLabel={sourceLabel}
            find={find}
            listed={sources}
            chosen={source}
            value={source?.id ?? ""}
            onChange={(_, session) => {
              setSource(session);
              setForm(emptySetupForm());
            }}
          />
        </Field>
      )}
      {!readOnly && (
        <Card>
          <Heading>{t(editing ? "setupLibrary.edit" : "setupLibrary.new")}</Heading>
          <fieldset disabled={busy || !formOpen} className="setup-form">
            <Field label={t("setupLibrary.name")}>
              <Input value={form.name} maxLength={MAX_NAME} onChange={(name) => change({ name })} />
            </Field>
            <Field label={t("setupLibrary.notes")} wide>
              <TextInput
                multiline
                value={form.notes}
                maxLength={MAX_NOTES}
                onChange={(notes) => change({ notes })}
              />
            </Field>
            {editing ? (
              <Hint>{t("setupLibrary.immutable")}</Hint>
            ) : (
              <>
                {source?.trackKey && (
                  <Checkbox
                    checked={form.trackSpecific}
                    onChange={(trackSpecific) => change({ trackSpecific })}
                    label={t("setupLibrary.trackSpecific")}
                  />
                )}
                <ParameterRows
                  rows={form.parameters}
                  onChange={(parameters) => change({ parameters })}
                />
              </>
            )}
          </fieldset>
          {/* Outside the fieldset: the form can be cleared at any time. */}
          <div className="row">
            <Button
              variant="primary"
              disabled={busy || !formOpen || !canSaveSetup(form, Boolean(source))}
              onClick={save}
            >
              {t("setupLibrary.save")}
            </Button>
            <Button variant="ghost" onClick={() => setForm(emptySetupForm())}>
              {t("setupLibrary.clear")}
            </Button>
          </div>
          {writeFailed && <Banner tone="err">{t("setupLibrary.writeError")}</Banner>}
        </Card>
      )}
      {setups.length === 0 ? (
        <EmptyState icon="Wrench" text={t("setupLibrary.empty")} />
      ) : (
        setups.map((setup) => (
          <Card key={setup.id} className="setup-card">
            <Heading>{setup.name}</Heading>
            <Hint>
              {setup.carName}
              {setup.trackKey &&
                ` · ${t("setupLibrary.trackOnly")}: ${setup.trackName || setup.trackKey}`}
            </Hint>
            {setup.notes && <p className="setup-notes">{setup.notes}</p>}
            <SetupParameterTable parameters={setup.parameters} />
            {!readOnly && (
              <div className="row">
                <Button
                  onClick={() =>
                    setForm({
                      ...emptySetupForm(),
                      name: setup.name,
                      notes: setup.notes,
                      editing: setup.id,
                    })
                  }
                >
                  {t("setupLibrary.edit")}
                </Button>
                <Button onClick={() => void duplicate(setup)}>{t("setupLibrary.duplicate")}</Button>
                <Button variant="danger" onClick={() => remove(setup)}>
                  {t("setupLibrary.delete")}
                </Button>
              </div>
            )}
          </Card>
        ))
      )}
    </div>
  );
}
