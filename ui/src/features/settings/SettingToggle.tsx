import { Toggle } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import type { Settings } from "@/settings/document";
import { setSettings, useSettings } from "@/settings/store";

type Switch = {
  [Key in keyof Settings]: Settings[Key] extends boolean ? Key : never;
}[keyof Settings];

/** A switch bound to one setting. */
export function SettingToggle({
  setting,
  label,
  tip,
}: {
  setting: Switch;
  label: TextKey;
  tip: TextKey;
}) {
  const t = useT();
  const checked = useSettings((settings) => settings[setting]);
  return (
    <Toggle
      label={t(label)}
      tip={t(tip)}
      checked={checked}
      onChange={(on) => setSettings({ [setting]: on })}
    />
  );
}
