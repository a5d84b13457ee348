import { useEffect, useEffectEvent, useState } from "react";
import { currentBridge, tryRequest } from "@/bridge/bridge";
import type { SessionStints, StoredSession } from "@/bridge/methods/sessions";
import { Button, Field, Hint, Select } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { withManualPitLoss, withMeasuredPitLoss } from "@/settings/pitLosses";
import { setSettings, useSettings } from "@/settings/store";
import { useReply } from "@/state/useReply";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { formatNumericDate } from "../laps/wording";
import { pitLaneKey, readBaseline, type Baseline } from "./stintBaseline";
import type { StrategyInputs } from "./strategy";

const MAX_OFFERED = 60;
/** The longest pit-stop time the settings keep. */
const MAX_PIT_SECONDS = 600;

interface SessionBaselineProps {
  gameId: string | undefined;
  unit: string;
  /** The pit loss typed in the form, which the driver may save for the track. */
  pitLossSeconds: number;
  fill(changes: Partial<StrategyInputs>): void;
  /** Stints handed in by the host: no session is offered, and the metadata of `sessionId` is read. */
  source?: SessionStints;
  sessionId?: string;
}

/** How many sessions one request of the offer reads, and how many such pages it reads at most. */
const OFFER_PAGE = 100;
const OFFER_PAGES = 10;

/**
 * The newest sessions with laps that the driver drove, of the game or of a game never told: read a
 * page at a time from the newest, until the picker's worth is found or the pages run out. The store
 * cannot filter on "this game or none", so the pages are of every game.
 */
async function offered(gameId: string | undefined): Promise<StoredSession[]> {
  const found: StoredSession[] = [];
  for (let pageIndex = 0; pageIndex < OFFER_PAGES && found.length < MAX_OFFERED; pageIndex++) {
    const page = await tryRequest("query_sessions", {
      filters: {},
      offset: pageIndex * OFFER_PAGE,
      limit: OFFER_PAGE,
      sort: "newest",
    });
    const items = page?.items ?? [];
    found.push(
      ...items.filter(
        (session) =>
          session.laps > 0 &&
          !session.driver &&
          (!gameId || !session.gameId || session.gameId === gameId),
      ),
    );
    if (items.length < OFFER_PAGE) {
      break;
    }
  }
  return found.slice(0, MAX_OFFERED);
}

function useSessionStints(sessionId: string) {
  return useReply(
    async () => (sessionId ? ((await tryRequest("session_stints", { sessionId })) ?? null) : null),
    [sessionId],
  );
}

/** Offers the driver's stored sessions as a starting point for the planner. */
export function SessionBaseline(props: SessionBaselineProps) {
  const { gameId, unit, pitLossSeconds, fill, source } = props;
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  const bridgeKind = currentBridge().kind;
  const given = source !== undefined;
  const sessions = useReply(
    async () => (given || bridgeKind === "none" ? [] : offered(gameId)),
    [gameId, bridgeKind, given],
  );
  const choices = sessions.data ?? [];
  const [picked, setPicked] = useState<string | null>(null);
  const sessionId = (given ? props.sessionId : (picked ?? choices[0]?.id)) ?? "";
  const metadata = useReply(
    async () =>
      given && sessionId && bridgeKind !== "none"
        ? ((await tryRequest("session_metadata", { sessionId })) ?? null)
        : null,
    [given, sessionId, bridgeKind],
  );
  const session = given
    ? (metadata.data ?? undefined)
    : choices.find((choice) => choice.id === sessionId);
  const read = useSessionStints(!given && session ? sessionId : "");
  const stints = source ?? read.data;
  const baseline: Baseline | null = stints ? readBaseline(stints) : null;
  const key = session ? pitLaneKey(session) : null;
  const manual = useSettings((settings) =>
    settings.pitLossManual.find((entry) => entry.key === key),
  );
  const remembered = useSettings((settings) =>
    settings.pitLosses.find((entry) => entry.key === key),
  );
  const measured = baseline?.pitLoss ?? null;
  const trackName = session?.trackName || session?.trackKey || "";
  const shownTrack = trackDisplayName(trackName, language);

  const remember = useEffectEvent(() => {
    if (key && session && measured) {
      const { pitLosses } = useSettings.getState();
      const lane = { key, trackName };
      const merged = withMeasuredPitLoss(pitLosses, lane, { sessionId, ...measured });
      if (merged !== pitLosses) {
        setSettings({ pitLosses: merged });
      }
    }
  });
  useEffect(() => remember(), [key, sessionId, measured?.seconds, measured?.stops]);

  if (!given && choices.length === 0) {
    return null;
  }
  const pitSeconds = manual?.seconds ?? measured?.seconds ?? remembered?.seconds ?? null;
  const seconds = (value: number) => value.toLocaleString(locale, { maximumFractionDigits: 1 });
  let pitText = t("strategy.pitUnknown");
  if (manual) {
    pitText = t("strategy.pitManual", { track: shownTrack, s: seconds(manual.seconds) });
  } else if (measured) {
    pitText = t("strategy.pitMeasured", { s: seconds(measured.seconds), n: measured.stops });
  } else if (remembered) {
    pitText = t("strategy.pitRemembered", {
      track: shownTrack,
      s: seconds(remembered.seconds),
      n: remembered.stops,
    });
  }
  const storable = pitLossSeconds > 0 && pitLossSeconds <= MAX_PIT_SECONDS;
  const canSave = key !== null && storable && pitLossSeconds !== manual?.seconds;
  const lane = { key: key ?? "", trackName };
  const partial = stints && (baseline?.unknownPitLaps || stints.truncated || stints.traceLimited);

  function setManual(pitSecondsTyped: number | null) {
    const { pitLossManual } = useSettings.getState();
    setSettings({ pitLossManual: withManualPitLoss(pitLossManual, lane, pitSecondsTyped) });
  }

  function fillAverages() {
    fill({
      ...(baseline?.lapMs != null && { lapMs: Math.round(baseline.lapMs) }),
      ...(baseline?.perLap != null &&
        stints?.fuelUnit === unit && { perLap: Math.round(baseline.perLap * 1e4) / 1e4 }),
      ...(pitSeconds !== null && { pitLossSeconds: pitSeconds }),
    });
  }

  return (
    <div className="strategy-baseline">
      {!given && (
        <Field label={t("strategy.fromSession")}>
          <Select
            value={picked ?? sessionId}
            options={[
              { value: "", label: t("strategy.noSession") },
              ...choices.map((choice) => ({
                value: choice.id,
                label: [
                  trackDisplayName(choice.trackName, language),
                  carDisplayName(choice.carName, language),
                  formatNumericDate(choice.startedMs, locale),
                  choice.laps,
                ].join(" · "),
              })),
            ]}
            onChange={(id: string) => setPicked(id)}
          />
        </Field>
      )}
      {(given || session) && baseline && (
        <>
          <Hint>
            {t("strategy.baseline", { pace: baseline.paceLaps, fuel: baseline.fuelSamples })}
            {partial ? ` ${t("strategy.partial")}` : ""}
          </Hint>
          <Hint>{pitText}</Hint>
          <div className="row">
            {manual && (
              <Button variant="ghost" onClick={() => setManual(null)}>
                {t("strategy.pitManualClear")}
              </Button>
            )}
            {canSave && (
              <Button onClick={() => setManual(pitLossSeconds)}>
                {t("strategy.pitManualSave", { s: seconds(pitLossSeconds), track: shownTrack })}
              </Button>
            )}
            <Button
              disabled={baseline.lapMs === null && baseline.perLap === null && pitSeconds === null}
              onClick={fillAverages}
            >
              {t("strategy.fill")}
            </Button>
          </div>
        </>
      )}
    </div>
  );
}
