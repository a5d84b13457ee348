import { currentBridge, request } from "@/bridge/bridge";
import { Field, MoreOptions, Select } from "@/controls";
import { useDocument } from "@/dashboard/document/store";
import { useT } from "@/i18n";
import { hasKeyboardAndMouse, isPhone } from "@/platform/device";
import { setSettings, useSettings } from "@/settings/store";
import { useReply } from "@/state/useReply";
import { SettingSelect } from "./SettingSelect";
import { SettingToggle } from "./SettingToggle";
import { ShortcutFields } from "./ShortcutFields";

const LAST_USED_SCREEN = -1;
const DEFAULT_MONITOR = -1;

function FullscreenFields() {
  const t = useT();
  const monitor = useSettings((settings) => settings.fullscreenMonitor);
  const monitors =
    useReply(async () => (currentBridge().native ? request("list_monitors") : [])).data ?? [];
  const monitorOptions = [
    { value: DEFAULT_MONITOR, label: t("common.default") },
    ...monitors.map(({ index, name, width, height, primary }) => ({
      value: index,
      label: `${name} (${width}×${height})${primary ? " ★" : ""}`,
    })),
  ];
  const styles = (["fullscreen", "borderless"] as const).map((value) => ({
    value,
    label: t(`settings.fullscreenStyle.${value}`),
  }));
  return (
    <>
      <Field label={t("settings.monitor")} tip={t("settings.monitorTip")}>
        <Select
          value={monitor ?? DEFAULT_MONITOR}
          options={monitorOptions}
          onChange={(index) =>
            setSettings({ fullscreenMonitor: index === DEFAULT_MONITOR ? null : index })
          }
        />
      </Field>
      <SettingSelect
        setting="fullscreenStyle"
        label="settings.fullscreenStyle"
        tip="settings.fullscreenStyleTip"
        options={styles}
      />
    </>
  );
}

export function DashboardSection() {
  const t = useT();
  // Every screen is offered, though the start opens no further than the last dashboard screen.
  const screens = useDocument(({ doc }) => doc?.screens) ?? [];
  const screenOptions = [
    { value: LAST_USED_SCREEN, label: t("settings.lastUsedScreen") },
    ...screens.map(({ name }, index) => ({ value: index, label: `${index + 1} · ${name}` })),
  ];
  const fits = (["fill", "fit"] as const).map((value) => ({
    value,
    label: t(`settings.viewerFit.${value}`),
  }));
  const rotations = (["adapt", "keep"] as const).map((value) => ({
    value,
    label: t(`settings.viewerRotate.${value}`),
  }));
  const iconBars = (["always", "auto", "hidden"] as const).map((value) => ({
    value,
    label: t(`settings.viewerNav.${value}`),
  }));
  return (
    <>
      <SettingSelect
        setting="viewerFit"
        label="settings.viewerFit"
        tip="settings.viewerFitTip"
        options={fits}
      />
      <SettingSelect
        setting="viewerRotate"
        label="settings.viewerRotate"
        tip="settings.viewerRotateTip"
        options={rotations}
      />
      <SettingSelect
        setting="viewerNav"
        label="settings.viewerNav"
        tip="settings.viewerNavTip"
        options={iconBars}
      />
      <SettingSelect
        setting="defaultScreen"
        label="settings.defaultScreen"
        tip="settings.defaultScreenTip"
        options={screenOptions}
      />
      <SettingToggle setting="alertsMuted" label="alerts.mute" tip="alerts.muteTip" />
      {!isPhone() && (
        <MoreOptions>
          <FullscreenFields />
          {hasKeyboardAndMouse() && <ShortcutFields />}
        </MoreOptions>
      )}
    </>
  );
}
