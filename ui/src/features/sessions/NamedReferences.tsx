import { useState } from "react";
import { engineCommand, request } from "@/bridge/bridge";
import type { NamedReference } from "@/bridge/methods/library";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Banner, Button, Field, Heading, Hint, Input, Select } from "@/controls";
import { useLanguage, useT, type TextKey } from "@/i18n";
import { useFollowing } from "@/state/following";
import { openAnalysis } from "@/state/navigation";
import { useReply } from "@/state/useReply";
import { formatLapTime } from "@/telemetry/times";
import type { LapSummary } from "@/telemetry/records";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { sameContext } from "../laps/picks";
import { dotted } from "../laps/wording";
import {
  hasKnownContext,
  isValidReferenceName,
  lapsToSave,
  MAX_REFERENCE_NAME,
} from "./references";

interface NamedReferencesProps {
  row: StoredSession;
  laps: readonly LapSummary[];
  /** The live session's context, when there is one. */
  live: StoredSession | null | undefined;
  /** After a change, so the page's lists reload. */
  onChanged(): void;
}

type Action = "save" | `rename:${string}` | `delete:${string}` | `apply:${string}` | null;

export function NamedReferences({ row, laps, live, onChanged }: NamedReferencesProps) {
  const t = useT();
  const language = useLanguage();
  const readOnly = useFollowing((following) => following.following);
  const known = hasKnownContext(row);
  const [revision, setRevision] = useState(0);
  const list = useReply(
    async () => {
      if (!known) {
        return [];
      }
      const filter = {
        gameId: row.gameId ?? "",
        carKey: row.carKey ?? "",
        trackKey: row.trackKey ?? "",
      };
      const items = await request("reference_laps", { filter });
      return items.filter(
        (item) =>
          item.gameId === filter.gameId &&
          item.carKey === filter.carKey &&
          item.trackKey === filter.trackKey,
      );
    },
    [row.id, row.gameId, row.carKey, row.trackKey, known],
    revision,
  );
  const eligible = lapsToSave(laps);
  const [chosen, setChosen] = useState("");
  const lapId = eligible.some((lap) => lap.lapId === chosen) ? chosen : (eligible[0]?.lapId ?? "");
  const [name, setName] = useState("");
  const [renaming, setRenaming] = useState<{ id: string; name: string } | null>(null);
  const [action, setAction] = useState<Action>(null);
  const [failure, setFailure] = useState<TextKey | null>(null);
  const [invalid, setInvalid] = useState(false);
  const canApply = live ? sameContext(live, row) : false;

  async function run(kind: Action, work: () => Promise<unknown>, failed: TextKey, reload = true) {
    setAction(kind);
    setFailure(null);
    try {
      await work();
      if (reload) {
        setRevision((count) => count + 1);
        onChanged();
      }
      return true;
    } catch {
      setFailure(failed);
      return false;
    } finally {
      setAction(null);
    }
  }

  function save() {
    if (!isValidReferenceName(name)) {
      setInvalid(true);
      return;
    }
    setInvalid(false);
    void run(
      "save",
      () => request("save_reference_lap", { sessionId: row.id, lapId, name: name.trim() }),
      "reference.saveFailed",
    ).then((saved) => saved && setName(""));
  }

  function rename(item: NamedReference, typed: string) {
    if (!isValidReferenceName(typed)) {
      setInvalid(true);
      return;
    }
    setInvalid(false);
    void run(
      `rename:${item.id}`,
      () => request("rename_reference_lap", { id: item.id, name: typed.trim() }),
      "reference.renameFailed",
    ).then((saved) => saved && setRenaming(null));
  }

  const lapOption = (lap: number, timeMs: number) =>
    t("reference.lapOption", { lap, time: formatLapTime(timeMs) });

  return (
    <section className="named-references" aria-label={t("reference.title")}>
      <Heading>{t("reference.title")}</Heading>
      <Hint>{t("reference.description")}</Hint>
      {!known ? (
        <Hint>{t("reference.contextUnavailable")}</Hint>
      ) : list.error ? (
        <Banner
          action={
            <Button onClick={list.reload} disabled={list.loading}>
              {t("reference.retry")}
            </Button>
          }
        >
          {t("reference.loadFailed")}
        </Banner>
      ) : !list.data ? (
        <Hint>{t("reference.loading")}</Hint>
      ) : list.data.length === 0 ? (
        <Hint>{t("reference.noReferences")}</Hint>
      ) : (
        <ul className="reference-list">
          {list.data.map((item) => (
            <li key={item.id}>
              {renaming?.id === item.id ? (
                <div className="row">
                  <Input
                    label={t("reference.referenceName")}
                    value={renaming.name}
                    maxLength={MAX_REFERENCE_NAME * 2}
                    onChange={(typed) => setRenaming({ id: item.id, name: typed })}
                    onEnter={() => rename(item, renaming.name)}
                  />
                  <Button disabled={action !== null} onClick={() => rename(item, renaming.name)}>
                    {t("reference.saveName")}
                  </Button>
                  <Button variant="ghost" onClick={() => setRenaming(null)}>
                    {t("reference.cancel")}
                  </Button>
                </div>
              ) : (
                <strong>{item.name}</strong>
              )}
              <span className="muted">
                {dotted(
                  carDisplayName(item.carName, language),
                  trackDisplayName(item.trackName, language),
                  lapOption(item.lap, item.timeMs),
                )}
              </span>
              <div className="row">
                <Button
                  icon="Map"
                  onClick={() =>
                    openAnalysis({
                      tab: "lap",
                      lap: {
                        sessionId: item.sessionId,
                        lapId: item.lapId,
                        lap: item.lap,
                        timeMs: item.timeMs,
                      },
                      compare: null,
                      sessionId: null,
                      focus: null,
                    })
                  }
                >
                  {t("reference.openLap")}
                </Button>
                <Button
                  disabled={!canApply || action !== null}
                  tip={canApply ? undefined : t("reference.applyUnavailable")}
                  onClick={() =>
                    void run(
                      `apply:${item.id}`,
                      async () => {
                        const taken = await engineCommand({
                          type: "setStoredReference",
                          sessionId: item.sessionId,
                          lapId: item.lapId,
                          lap: item.lap,
                          timeMs: item.timeMs,
                        });
                        if (!taken) {
                          throw new Error("refused");
                        }
                      },
                      "reference.applyFailed",
                      false,
                    )
                  }
                >
                  {t("reference.apply")}
                </Button>
                {!readOnly && (
                  <>
                    <Button
                      variant="ghost"
                      icon="Pencil"
                      disabled={action !== null}
                      onClick={() => setRenaming({ id: item.id, name: item.name })}
                    >
                      {t("reference.rename", { name: item.name })}
                    </Button>
                    <Button
                      variant="ghost"
                      icon="Trash2"
                      disabled={action !== null}
                      onClick={() =>
                        void run(
                          `delete:${item.id}`,
                          () => request("delete_reference_lap", { id: item.id }),
                          "reference.deleteFailed",
                        )
                      }
                    >
                      {t("reference.delete", { name: item.name })}
                    </Button>
                  </>
                )}
              </div>
            </li>
          ))}
        </ul>
      )}
      {!canApply && known && list.data && list.data.length > 0 && (
        <Hint>{t("reference.applyUnavailable")}</Hint>
      )}
      {readOnly ? (
        <Hint>{t("reference.readOnlyFollowing")}</Hint>
      ) : !known ? (
        <Hint>{t("reference.saveContextUnavailable")}</Hint>
      ) : eligible.length === 0 ? (
        <Hint>{t("reference.noEligibleLaps")}</Hint>
      ) : (
        <div className="row reference-save">
          <Field label={t("reference.lapToSave")}>
            <Select
              value={lapId}
              onChange={(value) => setChosen(String(value))}
              options={eligible.map((lap) => ({
                value: lap.lapId,
                label: lapOption(lap.number, lap.timeMs),
              }))}
            />
          </Field>
          <Field label={t("reference.referenceName")}>
            <Input
              value={name}
              invalid={invalid}
              placeholder={t("reference.namePlaceholder")}
              onChange={(typed) => {
                setName(typed);
                setInvalid(false);
              }}
              onEnter={save}
            />
          </Field>
          <Button variant="primary" disabled={action !== null} onClick={save}>
            {action === "save" ? t("reference.saving") : t("reference.saveReference")}
          </Button>
        </div>
      )}
      {invalid && <Banner>{t("reference.invalidName")}</Banner>}
      {failure && <Banner>{t(failure)}</Banner>}
    </section>
  );
}
