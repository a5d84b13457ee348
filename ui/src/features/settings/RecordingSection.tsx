import { engineCommand } from "@/bridge/bridge";
import { Field, MoreOptions, NumberInput, Toggle } from "@/controls";
import { useT } from "@/i18n";
import { MAX_RETENTION_DAYS } from "@/settings/document";
import { setSettings, useSettings } from "@/settings/store";

function setAutoRecord(enabled: boolean): void {
  setSettings({ autoRecord: enabled });
  void engineCommand({ type: "setAutoRecord", enabled });
}

export function RecordingSection() {
  const t = useT();
  const autoRecord = useSettings((settings) => settings.autoRecord);
  const days = useSettings((settings) => settings.retentionDays);
  return (
    <>
      <Toggle
        label={t("settings.autoRecord")}
        tip={t("settings.autoRecordTip")}
        motion="lap"
        checked={autoRecord}
        onChange={setAutoRecord}
      />
      <MoreOptions>
        <Field label={t("settings.retentionDays")} tip={t("settings.retentionDaysTip")}>
          <NumberInput
            integer
            min={0}
            max={MAX_RETENTION_DAYS}
            value={days}
            onChange={(retentionDays) => setSettings({ retentionDays })}
          />
        </Field>
      </MoreOptions>
    </>
  );
}
