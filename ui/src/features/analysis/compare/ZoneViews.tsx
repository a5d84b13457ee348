import type { ReactNode } from "react";
import { classNames } from "@/base/classNames";
import type { LapComparison, ZonePair } from "@/bridge/methods/laps";
import { Badge } from "@/controls";
import { useLanguage, useT, type Translate } from "@/i18n";
import { fixedIn } from "@/telemetry/decimalMark";
import { useSettings } from "@/settings/store";
import { formatLapTime } from "@/telemetry/times";
import { conversionOf, type Units } from "@/telemetry/units";
import { NO_VALUE } from "@/telemetry/wording";
import {
  fasterSide,
  NOTED_FROM_MS,
  reasonsOf,
  zoneDeltaMs,
  zonesWon,
  type Reason,
} from "./reasons";

const KMH_PER_MS = 3.6;

const known = (value: number | null): value is number => value !== null && Number.isFinite(value);

function speedText(kmh: number | null, units: Units): string {
  if (!known(kmh)) {
    return NO_VALUE;
  }
  const { factor, offset, unit } = conversionOf({ id: "vehicle.speed", unit: "m/s" }, units);
  return `${Math.round((kmh / KMH_PER_MS) * factor + offset)} ${unit}`;
}

function reasonText(t: Translate, language: string, reason: Reason, units: Units): string {
  const metres = (m: number) => `${Math.round(m)} m`;
  switch (reason.kind) {
    case "brakesLater":
      return t("compare.reason.brakesLater", { m: metres(reason.m) });
    case "brakesEarlier":
      return t("compare.reason.brakesEarlier", { m: metres(reason.m) });
    case "moreSpeed":
      return t("compare.reason.moreSpeed", { kmh: speedText(reason.kmh, units) });
    case "harderBrake":
      return t("compare.reason.harderBrake", {
        a: `${Math.round(reason.a)} %`,
        b: `${Math.round(reason.b)} %`,
      });
    case "soonerThrottle":
      return t("compare.reason.soonerThrottle", { m: metres(reason.m) });
    case "lessCoast":
      return t("compare.reason.lessCoast", { s: `${fixedIn(language, reason.s, 1)} s` });
  }
}

function useReasons(zone: ZonePair, names: readonly [string, string]): string[] {
  const t = useT();
  const language = useLanguage();
  const units = useSettings((settings) => settings.units);
  const name = names[fasterSide(zone)];
  const reasons = reasonsOf(zone);
  return reasons.length > 0
    ? reasons.map((reason) => `${name}: ${reasonText(t, language, reason, units)}`)
    : [t("compare.reason.line")];
}

/** What the corner bar says of a focused zone. */
export function CornerNote({ zone, names }: { zone: ZonePair; names: readonly [string, string] }) {
  const reasons = useReasons(zone, names);
  if (Math.abs(zoneDeltaMs(zone)) < NOTED_FROM_MS) {
    return null;
  }
  return (
    <ul className="compare-reasons">
      {reasons.map((reason) => (
        <li key={reason}>{reason}</li>
      ))}
    </ul>
  );
}

function WonZone({
  zone,
  names,
  total,
  onFocus,
}: {
  zone: ZonePair;
  names: readonly [string, string];
  total: number;
  onFocus(): void;
}) {
  const t = useT();
  const language = useLanguage();
  const reasons = useReasons(zone, names);
  return (
    <li>
      <button type="button" className="compare-won" onClick={onFocus}>
        <strong>
          {t("compare.gains", {
            name: names[fasterSide(zone)],
            s: `${fixedIn(language, Math.abs(zoneDeltaMs(zone)) / 1000, 2)} s`,
            zone: zone.zone,
            at: `${Math.round(zone.startM)} m`,
          })}
        </strong>
        {total > 0 && (
          <Badge tone="warn">{`${Math.round((Math.abs(zoneDeltaMs(zone)) / total) * 100)} %`}</Badge>
        )}
      </button>
      <ul className="compare-reasons">
        {reasons.map((reason) => (
          <li key={reason}>{reason}</li>
        ))}
      </ul>
    </li>
  );
}

export function ZoneList({
  zones,
  names,
  onFocus,
}: {
  zones: readonly ZonePair[];
  names: readonly [string, string];
  onFocus(zone: number): void;
}) {
  const t = useT();
  const won = zonesWon(zones);
  const total = zones.reduce((sum, zone) => sum + Math.abs(zoneDeltaMs(zone)), 0);
  if (won.length === 0) {
    return null;
  }
  return (
    <section className="compare-won-list">
      <h3>{t("compare.whereWon")}</h3>
      <ol>
        {won.map((zone) => (
          <WonZone
            key={zone.zone}
            zone={zone}
            names={names}
            total={total}
            onFocus={() => onFocus(zone.zone)}
          />
        ))}
      </ol>
    </section>
  );
}

function Pairs({ a, b }: { a: ReactNode; b: ReactNode }) {
  return (
    <>
      <span className="lap-a-text">{a}</span> / <span className="lap-b-text">{b}</span>
    </>
  );
}

export function ZoneTable({
  comparison,
  names,
  focused,
  onFocus,
}: {
  comparison: LapComparison;
  names: readonly [string, string];
  focused: number | null;
  onFocus(zone: number): void;
}) {
  const t = useT();
  const language = useLanguage();
  const units = useSettings((settings) => settings.units);
  const metres = (m: number | null) => (known(m) ? `${Math.round(m)} m` : NO_VALUE);
  const percent = (value: number | null) => (known(value) ? `${Math.round(value)} %` : NO_VALUE);
  return (
    <section>
      <div className="table-scroll">
        <table className="data-table compare-zones">
          <thead>
            <tr>
              <th>{t("compare.table.zone")}</th>
              <th>{t("compare.table.brakePoint")}</th>
              <th>{t("compare.table.brakePeak")}</th>
              <th>{t("compare.table.minSpeed")}</th>
              <th>{t("compare.table.fullThrottle")}</th>
              <th>{t("compare.table.section")}</th>
              <th className="num">Δ</th>
            </tr>
          </thead>
          <tbody>
            {comparison.zones.map((zone) => (
              <tr
                key={zone.zone}
                className={classNames(focused === zone.zone && "focused")}
                onClick={() => onFocus(zone.zone)}
              >
                <td>{t("laps.braking", { n: zone.zone })}</td>
                <td>
                  <Pairs a={metres(zone.a.startM)} b={metres(zone.b.startM)} />
                </td>
                <td>
                  <Pairs a={percent(zone.a.peakBrake)} b={percent(zone.b.peakBrake)} />
                </td>
                <td>
                  <Pairs a={speedText(zone.a.minKmh, units)} b={speedText(zone.b.minKmh, units)} />
                </td>
                <td>
                  <Pairs a={metres(zone.a.fullThrottleM)} b={metres(zone.b.fullThrottleM)} />
                </td>
                <td>
                  <Pairs
                    a={formatLapTime(zone.sectionMs[0])}
                    b={formatLapTime(zone.sectionMs[1])}
                  />
                </td>
                <td
                  className={classNames("num", zoneDeltaMs(zone) > 0 ? "lap-b-text" : "lap-a-text")}
                >
                  {fixedIn(language, Math.abs(zoneDeltaMs(zone)) / 1000, 2)} s
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="hint">{t("compare.table.note", { a: names[0], b: names[1] })}</p>
    </section>
  );
}
