import type { ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { Badge } from "@/controls";
import { useLanguage, useT, type Translate } from "@/i18n";
import { useLive } from "@/state/live";
import { capabilitiesOf } from "@/telemetry/games";
import type { CarStanding } from "@/telemetry/records";
import { formatLapTime } from "@/telemetry/times";
import { NO_VALUE } from "@/telemetry/wording";
import { driverName, formatGap, gapToLeader, pitState } from "./standings";
import "./StandingsTable.css";

interface Column {
  heading: string;
  numeric?: boolean;
  /** A column with this test appears only when some car passes it. */
  has?(car: CarStanding): boolean;
  cell(car: CarStanding): ReactNode;
}

function Aside({ children }: { children: ReactNode }) {
  return <span className="standings-aside">{children}</span>;
}

function columnsFor(t: Translate, language: string, fastestLapMs: number): Column[] {
  return [
    {
      heading: t("tower.pos"),
      numeric: true,
      cell: (car) => (car.position > 0 ? car.position : NO_VALUE),
    },
    { heading: "#", numeric: true, has: (car) => Boolean(car.number), cell: (car) => car.number },
    {
      heading: t("tower.driver"),
      cell: (car) => (
        <>
          {driverName(car.name, "full")}
          {car.team && (
            <div>
              <Aside>{car.team}</Aside>
            </div>
          )}
        </>
      ),
    },
    {
      heading: t("tower.class"),
      has: (car) => Boolean(car.class),
      cell: (car) => (car.class || NO_VALUE) + (car.classPosition ? ` P${car.classPosition}` : ""),
    },
    {
      heading: t("tower.laps"),
      numeric: true,
      has: (car) => car.laps != null,
      cell: (car) => car.laps ?? NO_VALUE,
    },
    {
      heading: t("tower.gap"),
      numeric: true,
      has: (car) => car.gapMs != null || Boolean(car.lapsDown),
      cell: (car) => gapToLeader(car, t, "tower.lapsDown", language),
    },
    {
      heading: t("tower.interval"),
      numeric: true,
      has: (car) => car.intervalMs != null,
      cell: (car) => car.position !== 1 && formatGap(car.intervalMs, language),
    },
    { heading: t("tower.last"), numeric: true, cell: (car) => formatLapTime(car.lastLapMs) },
    {
      heading: t("tower.best"),
      numeric: true,
      cell: (car) => (
        <span className={classNames(car.bestLapMs === fastestLapMs && "standings-fastest")}>
          {formatLapTime(car.bestLapMs)}
        </span>
      ),
    },
    {
      heading: t("tower.tyre"),
      has: (car) => Boolean(car.tyre),
      cell: ({ tyre, tyreAgeLaps }) => (
        <>
          {tyre || NO_VALUE}{" "}
          {tyre && tyreAgeLaps != null && <Aside>{t("tower.tyreAge", { n: tyreAgeLaps })}</Aside>}
        </>
      ),
    },
    {
      heading: t("tower.pit"),
      cell: (car) => (
        <>
          {(car.out || car.inPit) && (
            <Badge tone={car.out ? "err" : "warn"}>{pitState(car, t)}</Badge>
          )}{" "}
          {car.pitStops ? <Aside>{t("tower.stops", { n: car.pitStops })}</Aside> : null}
        </>
      ),
    },
  ];
}

/** The full classification, in the order the game gives it. */
export function StandingsTable() {
  const t = useT();
  const language = useLanguage();
  const standings = useLive("standings");
  const game = useLive("status", (status) => status?.game);
  if (standings.length === 0) {
    return (
      <p className="muted">
        {t(game && !capabilitiesOf(game).tower ? "tower.notSent" : "tower.waiting")}
      </p>
    );
  }
  const fastestLapMs = Math.min(
    ...standings.map((car) => car.bestLapMs ?? 0).filter((ms) => ms > 0),
  );
  const columns = columnsFor(t, language, fastestLapMs).filter(
    ({ has }) => !has || standings.some(has),
  );
  return (
    <div className="table-scroll">
      <table className="data-table standings">
        <thead>
          <tr>
            {columns.map(({ heading, numeric }) => (
              <th key={heading} className={classNames(numeric && "num")}>
                {heading}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {standings.map((car, index) => (
            <tr
              key={index}
              className={classNames(car.player && "standings-player", car.out && "standings-out")}
            >
              {columns.map(({ heading, numeric, cell }) => (
                <td key={heading} className={classNames(numeric && "num")}>
                  {cell(car)}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
