import { useEffect, useMemo, useRef, useState, type CSSProperties } from "react";
import { request } from "@/bridge/bridge";
import type { LapComparison, LapPick } from "@/bridge/methods/laps";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Banner, Button, Hint } from "@/controls";
import { isTextKey, useLanguage, useT, type Translate } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { fixedIn } from "@/telemetry/decimalMark";
import { driverColor } from "@/settings/document";
import { useSettings } from "@/settings/store";
import { useStoredReply } from "@/state/useStoredReply";
import { formatLapTime } from "@/telemetry/times";
import { LapPicker } from "../../laps/LapPicker";
import {
  barePick,
  chosenLap,
  isIdentified,
  pickKey,
  sameContext,
  sessionPick,
} from "../../laps/picks";
import { sessionsWithLaps, useStoredSession } from "../../laps/storedSessions";
import { dotted, driverName } from "../../laps/wording";
import { LapView } from "../../lapview/LapView";
import { CompareChart } from "./CompareChart";
import { ContextPanel } from "./ContextPanel";
import { CornerNote, ZoneList, ZoneTable } from "./ZoneViews";
import "./CompareTab.css";

const SAME_TIME_MS = 1;
const LENGTH_WARNING_PCT = 3;
const INCOMPATIBLE = "compare.context.incompatible";

interface Picks {
  a: LapPick | null;
  b: LapPick | null;
}

type Rows = readonly [StoredSession | undefined, StoredSession | undefined];

/** Each side by its driver; two laps of one driver also by their numbers. */
function namesOf(t: Translate, [rowA, rowB]: Rows, { a, b }: Picks): [string, string] {
  const [nameA, nameB] = [driverName(t, rowA), driverName(t, rowB)];
  if (nameA !== nameB) {
    return [nameA, nameB];
  }
  const numbered = (name: string, pick: LapPick | null) =>
    pick && pick.lap >= 0 ? dotted(name, t("laps.lap", { n: pick.lap })) : name;
  return [numbered(nameA, a), numbered(nameB, b)];
}

/** The most recent other session of the same game, car and track. */
async function partnerOf(own: StoredSession): Promise<LapPick | null> {
  if (!isIdentified(own)) {
    return null;
  }
  const { gameId, carKey, trackKey } = own;
  const sessions = await sessionsWithLaps({ gameId, carKey, trackKey });
  const partner = sessions.find((session) => session.id !== own.id && sameContext(own, session));
  return partner ? sessionPick(partner.id) : null;
}

function Tiles({
  comparison,
  names,
}: {
  comparison: LapComparison;
  names: readonly [string, string];
}) {
  const t = useT();
  const language = useLanguage();
  const [a, b] = comparison.timeMs;
  const difference = Math.abs(a - b);
  return (
    <div className="compare-tiles">
      <div className="compare-tile lap-a-border">
        <span className="muted">{names[0]}</span>
        <strong className="mono">{formatLapTime(a)}</strong>
      </div>
      <div className="compare-tile lap-b-border">
        <span className="muted">{names[1]}</span>
        <strong className="mono">{formatLapTime(b)}</strong>
      </div>
      <div className="compare-tile">
        <span className="muted">{t("compare.difference")}</span>
        <strong className="mono">{fixedIn(language, difference / 1000, 3)} s</strong>
        <span>
          {difference < SAME_TIME_MS
            ? t("compare.sameTime")
            : t("compare.faster", { name: names[a < b ? 0 : 1] })}
        </span>
      </div>
      {Math.abs(comparison.lengthDiffPct) > LENGTH_WARNING_PCT && (
        <Banner>
          {t("compare.lengthDiffers", {
            pct: fixedIn(language, Math.abs(comparison.lengthDiffPct), 1),
          })}
        </Banner>
      )}
    </div>
  );
}

function errorMessage(t: Translate, error: string): string {
  if (error === INCOMPATIBLE) {
    return t("compare.incompatible");
  }
  return isTextKey(error) ? t(error) : nativeErrorText(error);
}

interface CompareTabProps {
  rows: readonly StoredSession[];
  picks: Picks;
}

export function CompareTab({ rows, picks }: CompareTabProps) {
  const t = useT();
  const [chosen, setChosen] = useState<Picks>(picks);
  const [focus, setFocus] = useState<number | null>(null);
  const automatic = useRef({ done: false });
  const trackHeading = useRef<HTMLHeadingElement>(null);
  const colors = useSettings((settings) => settings.driverColors);

  // The navigation record names new picks: start again from them.
  const recordKey = `${pickKey(picks.a)}/${pickKey(picks.b)}`;
  useEffect(() => setChosen(picks), [recordKey]); // eslint-disable-line react-hooks/exhaustive-deps

  const rowA = useStoredSession(chosen.a?.sessionId, rows) ?? undefined;
  const rowB = useStoredSession(chosen.b?.sessionId, rows) ?? undefined;

  // Once a visit, an empty B becomes the latest other session of the same car and track.
  useEffect(() => {
    if (automatic.current.done || chosen.b || !rowA || rowA.id !== chosen.a?.sessionId) {
      return;
    }
    automatic.current.done = true;
    let wanted = true;
    partnerOf(rowA).then(
      (partner) =>
        wanted &&
        partner &&
        setChosen((current) => (current.b ? current : { ...current, b: partner })),
    );
    return () => {
      wanted = false;
    };
  }, [rowA, chosen]);

  const change = (side: "a" | "b", pick: LapPick | null) => {
    if (side === "b") {
      automatic.current.done = true;
    }
    setFocus(null);
    setChosen((current) => ({ ...current, [side]: pick }));
  };
  const [a, b] = [chosenLap(chosen.a), chosenLap(chosen.b)];
  const [lapRowA, lapRowB] = [a ? rowA : undefined, b ? rowB : undefined];
  const compatible = Boolean(a && b && lapRowA && lapRowB && sameContext(lapRowA, lapRowB));
  const reply = useStoredReply(
    async () =>
      a && b && compatible ? request("compare_laps", { a: barePick(a), b: barePick(b) }) : null,
    [pickKey(a), pickKey(b), compatible],
  );
  const sessionRows = useMemo(() => [lapRowA, lapRowB] as const, [lapRowA, lapRowB]);
  const names = namesOf(t, [rowA, rowB], chosen);
  const namePair = useMemo(() => names, [names[0], names[1]]); // eslint-disable-line react-hooks/exhaustive-deps
  const comparison = reply.data;
  const zones = useMemo(
    () => comparison?.zones.map(({ zone, startM }) => ({ zone, startM })) ?? [],
    [comparison],
  );

  let body;
  if (!a || !b) {
    body = <Hint>{t("compare.pickTwo")}</Hint>;
  } else if (!compatible) {
    body = <Banner>{t("compare.incompatible")}</Banner>;
  } else if (reply.error) {
    body = <Banner>{errorMessage(t, reply.error)}</Banner>;
  } else if (!comparison) {
    body = <Hint>{t("laps.analysing")}</Hint>;
  } else {
    const focusOn = (zone: number) => {
      setFocus(zone);
      trackHeading.current?.scrollIntoView({ behavior: "smooth" });
    };
    body = (
      <>
        <Tiles comparison={comparison} names={namePair} />
        <ContextPanel sides={comparison.contexts} names={namePair} />
        <h3 ref={trackHeading}>{t("compare.trackView")}</h3>
        <LapView
          a={a}
          b={b}
          names={namePair}
          rows={sessionRows}
          zones={zones}
          focusZone={focus}
          onFocusZone={setFocus}
          cornerNote={(corner) => {
            const zone = comparison.zones.find((one) => one.zone === corner.zone);
            return zone && <CornerNote zone={zone} names={namePair} />;
          }}
        />
        <CompareChart comparison={comparison} names={namePair} />
        <ZoneList zones={comparison.zones} names={namePair} onFocus={focusOn} />
        <ZoneTable comparison={comparison} names={namePair} focused={focus} onFocus={focusOn} />
      </>
    );
  }
  const style = {
    "--lap-a": driverColor(colors, 0),
    "--lap-b": driverColor(colors, 1),
  } as CSSProperties;
  return (
    <div className="analysis-tab compare-tab" style={style}>
      <div className="row analysis-pickers">
        <LapPicker
          label="A"
          color={driverColor(colors, 0)}
          sessions={rows}
          chosen={rowA}
          pick={chosen.a}
          onChange={(pick) => change("a", pick)}
        />
        <LapPicker
          label="B"
          color={driverColor(colors, 1)}
          sessions={rows}
          chosen={rowB}
          pick={chosen.b}
          onChange={(pick) => change("b", pick)}
        />
        <Button
          icon="ArrowLeftRight"
          onClick={() => {
            automatic.current.done = true;
            setFocus(null);
            setChosen(({ a: oldA, b: oldB }) => ({ a: oldB, b: oldA }));
          }}
        >
          {t("compare.swap")}
        </Button>
      </div>
      {body}
    </div>
  );
}
