import type { ComparisonSide, Pair } from "@/bridge/methods/laps";
import { Badge, Hint } from "@/controls";
import { useLanguage, useT, type TextKey, type Translate } from "@/i18n";
import { fixedIn } from "@/telemetry/decimalMark";
import { gameById } from "@/telemetry/games";
import { carDisplayName, trackDisplayName } from "@/telemetry/wording";
import { formatSetupValue, setupLabel } from "../../tools/setupLabels";
import { comparisonContext, type ContextRow } from "./context";

const SOURCE_TEXT: Record<string, TextKey> = {
  live: "compare.source.live",
  imported: "compare.source.imported",
  demo: "compare.source.demo",
  replay: "compare.source.replay",
};
const ORIGIN_TEXT: Record<string, TextKey> = {
  telemetry: "compare.origin.telemetry",
  manual: "compare.origin.manual",
  legacy: "compare.origin.legacy",
};

function cellOf(
  t: Translate,
  language: string,
  row: ContextRow["id"],
  side: ComparisonSide,
): string {
  const { session, summary, fuelAtFirstSample, fuelUnit } = side;
  const unknown = t("compare.unknown");
  switch (row) {
    case "game":
      return session.gameId ? gameById(session.gameId).short : unknown;
    case "car":
      return session.carKey ? carDisplayName(session.carName, language) : unknown;
    case "track":
      return session.trackKey ? trackDisplayName(session.trackName, language) : unknown;
    case "sessionType":
      return t(`history.type.${session.sessionType ?? "unknown"}`);
    case "fuel":
      return fuelAtFirstSample
        ? `${fixedIn(language, fuelAtFirstSample.value, 1)} ${fuelUnit ?? t("compare.unknownUnit")} · ${t(
            "compare.fuelAt",
            {
              seconds: fixedIn(language, fuelAtFirstSample.atMs / 1000, 2),
            },
          )}`
        : unknown;
    case "setup":
      return summary.setup?.length ? t("compare.parameters", { n: summary.setup.length }) : unknown;
    case "contextOrigin": {
      const text = ORIGIN_TEXT[session.contextOrigin];
      return text ? t(text) : unknown;
    }
    case "source": {
      const text = SOURCE_TEXT[session.source];
      return text ? t(text) : unknown;
    }
    default:
      return t("compare.notRecorded");
  }
}

export function ContextPanel({
  sides,
  names,
}: {
  sides: Pair<ComparisonSide> | null | undefined;
  names: readonly [string, string];
}) {
  const t = useT();
  const language = useLanguage();
  if (!sides) {
    return <Hint>{t("compare.context.unavailable")}</Hint>;
  }
  const context = comparisonContext(sides);
  const warn = context.differentCount > 0 || context.cautions.length > 0;
  return (
    <section className="compare-context">
      <h3>{t("compare.context.title")}</h3>
      <Badge tone={warn ? "warn" : "neutral"}>
        {t("compare.context.badge", {
          different: context.differentCount,
          unknown: context.unknownCount,
        })}
      </Badge>
      <Hint>{t("compare.context.hint")}</Hint>
      {context.cautions.map(({ side, kind }) => (
        <p key={`${side}-${kind}`} className="compare-caution">
          {t(`compare.context.caution.${kind}`, { side: side === 0 ? "A" : "B" })}
        </p>
      ))}
      <details>
        <summary>{t("compare.context.inspect")}</summary>
        <div className="table-scroll">
          <table className="data-table">
            <thead>
              <tr>
                <th>{t("compare.context.field")}</th>
                <th>A · {names[0]}</th>
                <th>B · {names[1]}</th>
                <th>{t("compare.context.comparison")}</th>
              </tr>
            </thead>
            <tbody>
              {context.rows.map((row) => (
                <tr key={row.id}>
                  <td>{t(`compare.field.${row.id}`)}</td>
                  <td>{cellOf(t, language, row.id, sides[0])}</td>
                  <td>{cellOf(t, language, row.id, sides[1])}</td>
                  <td>
                    {row.status === "different" ? (
                      <Badge tone="warn">{t("compare.status.different")}</Badge>
                    ) : (
                      t(`compare.status.${row.status}`)
                    )}
                    {row.partial && row.status !== "unknown" && (
                      <div className="muted">{t("compare.status.partial")}</div>
                    )}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        <Hint>{t("compare.context.equalMeans")}</Hint>
        <Hint>{t("compare.context.setupHint")}</Hint>
        {context.setupDifferences.length > 0 && (
          <details>
            <summary>{t("compare.context.setupDifferences")}</summary>
            <table className="data-table">
              <tbody>
                {context.setupDifferences.map((difference) => (
                  <tr key={difference.key}>
                    <td>{setupLabel(difference.key, language)}</td>
                    <td>
                      {difference.a === null
                        ? t("compare.unknown")
                        : formatSetupValue(difference.key, difference.a)}
                    </td>
                    <td>
                      {difference.b === null
                        ? t("compare.unknown")
                        : formatSetupValue(difference.key, difference.b)}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </details>
        )}
      </details>
    </section>
  );
}
