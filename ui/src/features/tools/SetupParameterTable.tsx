import { localeOf, useLanguage, useT } from "@/i18n";
import { significant } from "./setupComparison";
import { setupLabel } from "./setupLabels";
import type { SetupParameter } from "@/bridge/methods/setups";

/** A setup's parameters as the driver typed them, under the labels of their keys. */
export function SetupParameterTable({ parameters }: { parameters: readonly SetupParameter[] }) {
  const t = useT();
  const language = useLanguage();
  const locale = localeOf(language);
  return (
    <table className="data-table">
      <thead>
        <tr>
          <th>{t("setupLibrary.colParameter")}</th>
          <th>{t("setupLibrary.colValue")}</th>
          <th>{t("setupLibrary.colUnit")}</th>
        </tr>
      </thead>
      <tbody>
        {parameters.map((parameter, index) => (
          <tr key={index}>
            <td>{setupLabel(parameter.key, language)}</td>
            <td>{significant(parameter.value, locale)}</td>
            <td>{parameter.unit || "—"}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
