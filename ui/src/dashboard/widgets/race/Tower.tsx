import { classNames } from "@/base/classNames";
import { useT } from "@/i18n";
import { useLive } from "@/state/live";
import type { CarStanding } from "@/telemetry/records";
import { formatLapTime } from "@/telemetry/times";
import { useWidget } from "../../runtime/context";
import * as option from "../options";
import { paceClass, WidgetTable } from "../parts/WidgetTable";
import { propertySheet } from "../propertySheet";
import { BroadcastingGate } from "./BroadcastingGate";
import {
  driverName,
  formatGap,
  gapToLeader,
  gapToPlayerMs,
  pitState,
  towerRows,
} from "./standings";
import "./Tower.css";

const OPTIONS = {
  rows: option.count({ en: "Rows", pt: "Linhas" }, 10, 3, 40),
  focus: option.select({ en: "Show", pt: "Mostrar" }, "me", [
    ["me", { en: "Around my car", pt: "Em volta do meu carro" }],
    ["top", { en: "From the leader", pt: "A partir do líder" }],
  ]),
  pinLeader: option.bool({ en: "Always show the leader", pt: "Sempre mostrar o líder" }, true),
  nameStyle: option.select({ en: "Name", pt: "Nome" }, "last", [
    ["last", { en: "Surname", pt: "Sobrenome" }],
    ["full", { en: "Full name", pt: "Nome completo" }],
    ["code", { en: "3 letters", pt: "3 letras" }],
  ]),
  showNumber: option.bool({ en: "Car number", pt: "Número do carro" }, true),
  showLeaderGap: option.bool({ en: "Time to the leader", pt: "Tempo para o líder" }, true),
  showMyGap: option.bool({ en: "Time to me", pt: "Tempo para mim" }, true),
  showLast: option.bool({ en: "Last lap", pt: "Última volta" }, false),
  showBest: option.bool({ en: "Best lap", pt: "Melhor volta" }, false),
  showPit: option.bool({ en: "Pit status", pt: "Situação no box" }, true),
};

type Props = option.Options<typeof OPTIONS>;

/** How wide a row is with the chosen columns. */
function widthEm({
  nameStyle,
  showNumber,
  showLeaderGap,
  showMyGap,
  showLast,
  showBest,
  showPit,
}: Props): number {
  const times = [showLeaderGap, showMyGap, showLast, showBest].filter(Boolean).length;
  return (
    { code: 4.5, last: 7, full: 10 }[nameStyle] +
    times * 3.7 +
    (showNumber ? 1.7 : 0) +
    (showPit ? 2 : 0)
  );
}

function TowerRow({
  car,
  player,
  ...shows
}: Props & { car: CarStanding; player: CarStanding | undefined }) {
  const t = useT();
  const { language } = useWidget();
  const myGapMs = car.player ? null : gapToPlayerMs(car, player);
  return (
    <tr className={classNames(car.player && "current", car.out && "struck")}>
      <td className="tower-position">{car.position}</td>
      {shows.showNumber && <td className="tower-number">{car.number}</td>}
      <td className="tower-name">{driverName(car.name, shows.nameStyle)}</td>
      {shows.showLeaderGap && <td>{gapToLeader(car, t, "widget.tower.lapsDown", language)}</td>}
      {/* Green and red are the driver's point of view: a car ahead is time still to be found. */}
      {shows.showMyGap && (
        <td className={paceClass(myGapMs && -myGapMs)}>
          {!car.player && formatGap(myGapMs, language)}
        </td>
      )}
      {shows.showLast && <td>{formatLapTime(car.lastLapMs)}</td>}
      {shows.showBest && <td>{formatLapTime(car.bestLapMs)}</td>}
      {shows.showPit && <td className="tower-pit">{pitState(car, t)}</td>}
    </tr>
  );
}

function Tower(props: Props) {
  const t = useT();
  const standings = useLive("standings");
  const player = standings.find((car) => car.player);
  const rows = towerRows(standings, props);
  return (
    <BroadcastingGate>
      {rows.length === 0 ? (
        <div className="w-note">{t("widget.tower.waiting")}</div>
      ) : (
        <WidgetTable capacity={props.rows} widthEm={widthEm(props)}>
          {rows.map((car, index) =>
            car ? (
              <TowerRow key={index} {...props} car={car} player={player} />
            ) : (
              <tr key={index} className="tower-break">
                <td>···</td>
              </tr>
            ),
          )}
        </WidgetTable>
      )}
    </BroadcastingGate>
  );
}

export const tower = propertySheet(Tower, OPTIONS);
