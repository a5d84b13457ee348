import { currentBridge, request } from "@/bridge/bridge";
import { Button, Field, Select, Toggle } from "@/controls";
import { t, useT } from "@/i18n";
import { saveTextFile } from "@/platform/files";
import { patchEngineSettings, useSettings } from "@/settings/store";
import { toastError } from "@/state/toasts";
import { useReply } from "@/state/useReply";
import { NO_VALUE } from "@/telemetry/wording";
import { SettingToggle } from "./SettingToggle";

const HEARTBEATS = [2, 3, 5, 8, 10].map((seconds) => ({
  value: seconds * 1000,
  label: `${seconds} s`,
}));

async function exportLog(): Promise<void> {
  const text = await request("diagnostic_log");
  await saveTextFile("corvane-app-log.txt", text || "(empty)", "Log", "txt");
}

async function resetAppData(): Promise<void> {
  if (confirm(t("settings.resetConfirm"))) {
    await request("reset_app_data");
    location.reload();
  }
}

export function AdvancedSection() {
  const t = useT();
  const engine = useSettings((settings) => settings.engine);
  const info = useReply(() => request("app_info")).data;
  return (
    <>
      <Field label={t("settings.heartbeat")} tip={t("settings.heartbeatTip")} motion="link">
        <Select
          value={engine.heartbeatIntervalMs}
          options={HEARTBEATS}
          onChange={(heartbeatIntervalMs) => patchEngineSettings({ heartbeatIntervalMs })}
        />
      </Field>
      <Toggle
        label={t("settings.autoReconnect")}
        tip={t("settings.autoReconnectTip")}
        checked={engine.autoReconnect}
        onChange={(autoReconnect) => patchEngineSettings({ autoReconnect })}
      />
      <SettingToggle
        setting="showSingleSource"
        label="settings.showSingleSource"
        tip="settings.showSingleSourceTip"
      />
      <Field label={t("settings.dataDir")} tip={t("settings.dataDirTip")}>
        <code>{info?.dataDir ?? NO_VALUE}</code>
      </Field>
      <div className="row">
        <Button
          icon="FileText"
          tip={t("settings.logHint")}
          disabled={currentBridge().kind === "none"}
          onClick={() => exportLog().catch(toastError)}
        >
          {t("settings.exportLog")}
        </Button>
        <Button
          icon="TriangleAlert"
          variant="danger"
          onClick={() => resetAppData().catch(toastError)}
        >
          {t("settings.resetData")}
        </Button>
      </div>
    </>
  );
}
