import { Button, Field, IconButton, Section, Select, TextInput, Toggle } from "@/controls";
import { newId } from "@/base/ids";
import { useT } from "@/i18n";
import type { DashboardAlert, DashboardDocument } from "../../document/types";
import { editDocument } from "../editing";
import { ConditionEditor } from "./ConditionEditor";

/** Seconds a banner may stay at the start and at each lap; 0 keeps it up the whole time. */
const SHOW_SECONDS = [0, 5, 8, 15];

function newAlert(): DashboardAlert {
  return {
    id: newId(),
    name: "Alert",
    enabled: true,
    channel: "alerts.lockup",
    op: "true",
    value: 0,
    value2: 0,
    message: "LOCKUP",
    severity: "warning",
    sound: false,
  };
}

function setAlerts(alerts: DashboardAlert[]): void {
  editDocument("alerts", (doc) => ({ ...doc, alerts, updatedAt: Date.now() }));
}

function AlertEditor(props: {
  alert: DashboardAlert;
  set(patch: Partial<DashboardAlert>): void;
  remove(): void;
}) {
  const { alert, set, remove } = props;
  const t = useT();
  return (
    <div className="rule">
      <div className="row">
        <Toggle checked={alert.enabled} onChange={(enabled) => set({ enabled })} />
        <IconButton icon="Trash" label={t("editor.remove")} onClick={remove} />
      </div>
      <TextInput
        value={alert.message}
        placeholder={t("editor.message")}
        label={t("editor.message")}
        onChange={(message) => set({ message })}
      />
      <ConditionEditor condition={alert} set={set} />
      <div className="row">
        <Field label={t("editor.severity")}>
          <Select<DashboardAlert["severity"]>
            value={alert.severity}
            onChange={(severity) => set({ severity })}
            options={[
              { value: "warning", label: t("editor.warning") },
              { value: "critical", label: t("editor.critical") },
            ]}
          />
        </Field>
        <Toggle
          label={t("editor.sound")}
          checked={alert.sound}
          onChange={(sound) => set({ sound })}
        />
      </div>
      <Field label={t("editor.showFor")}>
        <Select<number>
          value={alert.showSec ?? 0}
          onChange={(seconds) => set({ showSec: seconds || undefined })}
          options={SHOW_SECONDS.map((seconds) => ({
            value: seconds,
            label:
              seconds === 0 ? t("editor.wholeTime") : t("editor.secondsAtStart", { n: seconds }),
          }))}
        />
      </Field>
    </div>
  );
}

/** The document's own alerts, drawn over every screen. */
export function AlertsSection({ doc }: { doc: DashboardDocument }) {
  const t = useT();
  const { alerts } = doc;
  return (
    <Section title={t("editor.alerts")} defaultOpen={false}>
      <p className="panel-hint">{t("editor.alertsHint")}</p>
      {alerts.map((alert, at) => (
        <AlertEditor
          key={alert.id}
          alert={alert}
          set={(patch) => setAlerts(alerts.with(at, { ...alert, ...patch }))}
          remove={() => setAlerts(alerts.toSpliced(at, 1))}
        />
      ))}
      <Button icon="Plus" onClick={() => setAlerts([...alerts, newAlert()])}>
        {t("editor.addAlert")}
      </Button>
    </Section>
  );
}
