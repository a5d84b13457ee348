import { Hint, Page, Segmented } from "@/controls";
import { useT } from "@/i18n";
import { useNavigation, type AnalysisTarget } from "@/state/navigation";
import { NoSessions } from "../laps/NoSessions";
import { CompareTab } from "./compare/CompareTab";
import { MultiLapTab } from "./multilap/MultiLapTab";
import { sessionPick } from "../laps/picks";
import { OneLapTab } from "./OneLapTab";
import { ProgressTab } from "./progress/ProgressTab";
import { ReportTab } from "./progress/ReportTab";
import { TrainingTab } from "./progress/TrainingTab";
import { useSessionRows } from "./sessionRows";
import "./AnalysisPage.css";

type Tab = AnalysisTarget["tab"];

/** The tabs this page has; a request for another opens the first. */
const TABS = [
  "lap",
  "compare",
  "multilap",
  "report",
  "progress",
  "training",
] as const satisfies Tab[];
type OfferedTab = (typeof TABS)[number];

function setTab(tab: OfferedTab) {
  useNavigation.setState(({ analysis }) => ({ analysis: { ...analysis, tab } }));
}

export function AnalysisPage() {
  const t = useT();
  const target = useNavigation((navigation) => navigation.analysis);
  const { rows } = useSessionRows();
  const tab: OfferedTab = TABS.find((offered) => offered === target.tab) ?? "lap";
  const own = rows?.find((session) => !session.driver);
  const defaultPick = own ? sessionPick(own.id) : null;

  let content;
  if (tab === "multilap") {
    content = <MultiLapTab />;
  } else if (tab === "progress") {
    content = <ProgressTab />;
  } else if (tab === "training") {
    content = <TrainingTab />;
  } else if (!rows) {
    content = null;
  } else if (rows.length === 0) {
    content = <NoSessions icon="ChartSpline" text={t("analysis.empty")} />;
  } else if (tab === "report") {
    content = <ReportTab rows={rows} sessionId={target.sessionId} />;
  } else if (tab === "lap") {
    content = <OneLapTab rows={rows} pick={target.lap ?? defaultPick} />;
  } else {
    const compare = target.compare ?? { a: defaultPick, b: null };
    content = <CompareTab rows={rows} picks={compare} />;
  }
  return (
    <Page title={t("analysis.title")} className="analysis-page">
      <Hint>{t("analysis.hint")}</Hint>
      <Segmented<OfferedTab>
        variant="tabs"
        value={tab}
        onChange={setTab}
        options={TABS.map((value) => ({
          value,
          label: t(`analysis.tab.${value}`),
          tip: t(`analysis.tab.${value}.tip`),
        }))}
      />
      {content}
    </Page>
  );
}
