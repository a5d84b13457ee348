import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { Alignment, LapSelection, MultiLapQuery } from "@/bridge/methods/laps";
import type { SessionFilters, StoredSession } from "@/bridge/methods/sessions";
import type { GameId } from "@/telemetry/games";
import { Banner, Button, Field, Hint, IconButton, Segmented, Select } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { driverColor } from "@/settings/document";
import { useSettings } from "@/settings/store";
import { useCurrentGame } from "@/state/live";
import { useReply } from "@/state/useReply";
import { useStoredReply, useStoreOwner } from "@/state/useStoredReply";
import { usePendingSaves } from "@/state/pendingSaves";
import type { LapSummary } from "@/telemetry/records";
import { channelById } from "@/telemetry/registry";
import { formatLapTime } from "@/telemetry/times";
import { carDisplayName, labelOf, trackDisplayName } from "@/telemetry/wording";
import { isIdentified, sameContext } from "../../laps/picks";
import { dotted, driverName, formatNumericDate } from "../../laps/wording";
import { MultiLapResult } from "./MultiLapResult";
import {
  DEFAULT_CHANNELS,
  hasRepeat,
  MAX_CHANNELS,
  MAX_SLOTS,
  readyToLoad,
  withSessionA,
  type Slot,
} from "./slots";
import "./MultiLapTab.css";

const PAGE_SIZE = 50;
const LETTERS = ["A", "B", "C", "D"];

function sessionLabel(t: ReturnType<typeof useT>, language: string, session: StoredSession) {
  return dotted(
    driverName(t, session),
    carDisplayName(session.carName, language),
    trackDisplayName(session.trackName, language),
    session.title || formatNumericDate(session.startedMs, language),
  );
}

function SlotPicker({
  index,
  slot,
  rows,
  onSession,
  onLap,
  onRemove,
}: {
  index: number;
  slot: Slot;
  rows: readonly StoredSession[];
  onSession(session: StoredSession | null): void;
  onLap(selection: LapSelection | null): void;
  onRemove?: () => void;
}) {
  const t = useT();
  const language = useLanguage();
  const colors = useSettings((settings) => settings.driverColors);
  const letter = LETTERS[index] ?? "";
  const sessionId = slot?.session.id;
  const laps = useStoredReply(
    async () =>
      sessionId ? request("multilap_laps", { sessionId }) : { laps: [], truncated: false },
    [sessionId],
  );
  const listed =
    slot && !rows.some((row) => row.id === slot.session.id) ? [slot.session, ...rows] : rows;
  const ranked = [...(laps.data?.laps ?? [])].sort((a, b) => a.timeMs - b.timeMs);
  const lapLabel = (lap: LapSummary) =>
    dotted(
      t("laps.lap", { n: lap.number }),
      formatLapTime(lap.timeMs),
      !lap.valid && t("laps.invalid"),
      lap.estimated && t("multilap.estimated"),
      `#${ranked.indexOf(lap) + 1}`,
    );
  let lapChoice;
  if (!sessionId) {
    lapChoice = null;
  } else if (laps.error) {
    lapChoice = (
      <Banner action={<Button onClick={laps.reload}>{t("multilap.retry")}</Button>}>
        {t("multilap.loadFailed")}
      </Banner>
    );
  } else if (laps.loading && !laps.data) {
    lapChoice = <Hint>{t("laps.analysing")}</Hint>;
  } else if (!laps.data?.laps.length) {
    lapChoice = <Hint>{t("laps.noDetailedLaps")}</Hint>;
  } else {
    lapChoice = (
      <Field label={t("multilap.lap", { letter })}>
        <Select
          value={slot?.selection?.lapId ?? ""}
          onChange={(lapId) => onLap(lapId ? { sessionId, lapId } : null)}
          options={[
            { value: "", label: t("multilap.chooseLap") },
            ...laps.data.laps.map((lap) => ({ value: lap.lapId, label: lapLabel(lap) })),
          ]}
        />
      </Field>
    );
  }
  return (
    <fieldset className="multilap-slot" style={{ borderColor: driverColor(colors, index) }}>
      <legend style={{ color: driverColor(colors, index) }}>
        {letter}
        {onRemove && (
          <IconButton icon="X" label={t("multilap.removeLap", { letter })} onClick={onRemove} />
        )}
      </legend>
      <Field label={t("multilap.session", { letter })}>
        <Select
          value={sessionId ?? ""}
          onChange={(id) => onSession(listed.find((row) => row.id === id) ?? null)}
          options={[
            { value: "", label: t("laps.chooseSession") },
            ...listed.map((row) => ({ value: row.id, label: sessionLabel(t, language, row) })),
          ]}
        />
      </Field>
      {lapChoice}
      {laps.data?.truncated && <Hint>{t("multilap.truncated")}</Hint>}
    </fieldset>
  );
}

/** Rebuilt from scratch whenever the game, the store's owner or its contents change. */
export function MultiLapTab() {
  const game = useCurrentGame().id;
  const owner = useStoreOwner();
  const revision = usePendingSaves((saves) => saves.revision);
  return <MultiLapStudy key={`${game}|${owner}|${revision}`} game={game} />;
}

function MultiLapStudy({ game }: { game: GameId }) {
  const t = useT();
  const language = useLanguage();
  const [slots, setSlots] = useState<Slot[]>([null, null]);
  const [channels, setChannels] = useState(DEFAULT_CHANNELS);
  const [alignment, setAlignment] = useState<Alignment>("distance");
  const [offset, setOffset] = useState(0);
  const [loaded, setLoaded] = useState<{ text: string; attempt: number } | null>(null);
  const a = slots[0]?.session;
  const filters: SessionFilters = {
    gameId: game,
    ...(a ? { carKey: a.carKey ?? "", trackKey: a.trackKey ?? "" } : {}),
  };
  const rows = useReply(
    () =>
      Promise.all([
        request("query_sessions", {
          filters,
          offset,
          limit: PAGE_SIZE,
          sort: "newest",
        }),
        request("multilap_channels"),
      ]),
    [JSON.stringify(filters), offset],
  );
  const [page, offered] = rows.data ?? [{ items: [], total: 0 }, [] as string[]];
  const usable = page.items.filter(
    (row) => row.laps > 0 && isIdentified(row) && (!a || sameContext(a, row)),
  );
  const query: MultiLapQuery | null = readyToLoad(slots)
    ? {
        laps: slots.flatMap((slot) => (slot?.selection ? [slot.selection] : [])),
        channels,
        alignment,
      }
    : null;
  const queryText = query ? JSON.stringify(query) : "";
  const result = useReply(
    async () =>
      loaded && loaded.text === queryText && query ? request("multilap_compare", query) : null,
    [loaded?.text === queryText ? loaded.attempt : -1],
  );

  const setSlot = (index: number, slot: Slot) =>
    setSlots((current) => current.map((old, at) => (at === index ? slot : old)));
  const chooseSession = (index: number, session: StoredSession | null) => {
    if (index === 0 && session) {
      setSlots((current) => withSessionA(current, session));
      setOffset(0);
    } else {
      setSlot(index, session && { session, selection: null });
    }
  };
  const channelChoices = offered
    .map((id) => channelById(id))
    .filter((channel) => channel !== undefined);
  const canAdd = channels.length < MAX_CHANNELS && offered.some((id) => !channels.includes(id));

  return (
    <div className="analysis-tab multilap-tab">
      <Hint>{t("multilap.intro")}</Hint>
      <div className="row multilap-paging">
        <Button disabled={offset === 0} onClick={() => setOffset(Math.max(0, offset - PAGE_SIZE))}>
          {t("multilap.previous")}
        </Button>
        <span className="muted">
          {t("multilap.page", { n: offset / PAGE_SIZE + 1, total: page.total })}
        </span>
        <Button
          disabled={offset + PAGE_SIZE >= page.total}
          onClick={() => setOffset(offset + PAGE_SIZE)}
        >
          {t("multilap.next")}
        </Button>
        <Button
          icon="RefreshCw"
          onClick={() => {
            setLoaded(null);
            rows.reload();
          }}
        >
          {t("multilap.refresh")}
        </Button>
      </div>
      {rows.error && (
        <Banner action={<Button onClick={rows.reload}>{t("multilap.retry")}</Button>}>
          {t("multilap.loadFailed")}
        </Banner>
      )}
      {rows.data && usable.length === 0 && <Hint>{t("multilap.noRows")}</Hint>}
      <div className="multilap-slots">
        {slots.map((slot, index) => (
          <SlotPicker
            key={index}
            index={index}
            slot={slot}
            rows={usable}
            onSession={(session) => chooseSession(index, session)}
            onLap={(selection) => slot && setSlot(index, { ...slot, selection })}
            onRemove={
              index >= 2
                ? () => setSlots((current) => current.filter((_, at) => at !== index))
                : undefined
            }
          />
        ))}
      </div>
      {slots.length < MAX_SLOTS && (
        <Button icon="Plus" onClick={() => setSlots((current) => [...current, null])}>
          {t("multilap.addLap")}
        </Button>
      )}
      <Field label={t("multilap.alignment")}>
        <Segmented<Alignment>
          value={alignment}
          onChange={setAlignment}
          options={[
            { value: "distance", label: t("multilap.alignment.distance") },
            { value: "time", label: t("multilap.alignment.time") },
          ]}
        />
      </Field>
      <fieldset className="multilap-channels">
        <legend>{t("multilap.channelsTitle")}</legend>
        {channels.map((id, index) => (
          <div key={`${index}-${id}`} className="row">
            <Field label={t("multilap.channel", { n: index + 1 })}>
              <Select
                value={id}
                onChange={(chosen) =>
                  setChannels((current) => current.map((old, at) => (at === index ? chosen : old)))
                }
                options={channelChoices
                  .filter((channel) => channel.id === id || !channels.includes(channel.id))
                  .map((channel) => ({ value: channel.id, label: labelOf(channel, language) }))}
              />
            </Field>
            {channels.length > 1 && (
              <IconButton
                icon="X"
                label={t("multilap.removeChannel", { n: index + 1 })}
                onClick={() => setChannels((current) => current.filter((_, at) => at !== index))}
              />
            )}
          </div>
        ))}
        <Button
          icon="Plus"
          disabled={!canAdd}
          onClick={() => {
            const next = offered.find((offeredId) => !channels.includes(offeredId));
            if (next) {
              setChannels((current) => [...current, next]);
            }
          }}
        >
          {t("multilap.addChannel")}
        </Button>
      </fieldset>
      {hasRepeat(slots) && <Banner>{t("multilap.duplicate")}</Banner>}
      <div className="row">
        <Button
          variant="primary"
          disabled={!query || rows.loading}
          onClick={() =>
            setLoaded((old) => ({ text: queryText, attempt: (old?.attempt ?? 0) + 1 }))
          }
        >
          {t("multilap.load")}
        </Button>
      </div>
      {loaded?.text === queryText && result.error && (
        <Banner action={<Button onClick={result.reload}>{t("multilap.retry")}</Button>}>
          {t("multilap.compareFailed")}
        </Banner>
      )}
      {loaded?.text === queryText && result.loading && <Hint>{t("laps.analysing")}</Hint>}
      {loaded?.text === queryText && result.data && (
        <MultiLapResult key={loaded.attempt} view={result.data} />
      )}
    </div>
  );
}
