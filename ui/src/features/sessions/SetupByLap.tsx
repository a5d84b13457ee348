import { classNames } from "@/base/classNames";
import { Heading, Hint } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { formatLapTime } from "@/telemetry/times";
import type { LapSummary } from "@/telemetry/records";
import { NO_VALUE } from "@/telemetry/wording";
import { formatSetupValue, setupLabel } from "../tools/setupLabels";
import { lapRanges } from "./library";
import { setupGroups, setupKeys } from "./setupGroups";

export function SetupByLap({ laps }: { laps: readonly LapSummary[] }) {
  const t = useT();
  const language = useLanguage();
  const groups = setupGroups(laps);
  if (groups.length === 0) {
    return null;
  }
  const bests = groups.map((group) => group.best).filter((best) => best !== null);
  const overallBest = bests.length ? Math.min(...bests) : null;
  return (
    <div className="setup-by-lap">
      <Heading>{t("sessions.setups")}</Heading>
      <Hint>{t(groups.length > 1 ? "sessions.setupsHint" : "sessions.sameSetup")}</Hint>
      <div className="table-scroll">
        <table className="data-table">
          <thead>
            <tr>
              <th />
              {groups.map((group) => (
                <th key={group.letter + group.laps[0]}>
                  {t("sessions.setupHead", { n: group.letter })}
                  <small className="setup-laps">
                    {t("sessions.setupLaps", { laps: lapRanges(group.laps) })}
                  </small>
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            <tr>
              <th>{t("report.bestLap")}</th>
              {groups.map((group) => (
                <td
                  key={group.laps[0]}
                  className={classNames(
                    group.best !== null && group.best === overallBest && "best",
                  )}
                >
                  {formatLapTime(group.best)}
                </td>
              ))}
            </tr>
            <tr>
              <th>{t("sessions.setupAverage")}</th>
              {groups.map((group) => (
                <td key={group.laps[0]}>{formatLapTime(group.mean)}</td>
              ))}
            </tr>
            {setupKeys(groups).map((key) => (
              <tr key={key}>
                <th>{setupLabel(key, language)}</th>
                {groups.map((group) => {
                  const item = group.setup.find((one) => one.key === key);
                  const changed = group.changed.has(key);
                  return (
                    <td
                      key={group.laps[0]}
                      className={classNames(changed && "changed")}
                      title={changed ? t("sessions.setupChanged") : undefined}
                    >
                      {item ? formatSetupValue(key, item.value, localeOf(language)) : NO_VALUE}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
