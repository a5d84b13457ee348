import { Field, Select, type Option, type OptionValue } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import type { Settings } from "@/settings/document";
import { setSettings, useSettings } from "@/settings/store";

interface SettingSelectProps<Key extends keyof Settings> {
  setting: Key;
  label: TextKey;
  tip?: TextKey;
  options: readonly Option<Settings[Key] & OptionValue>[];
}

/** A labelled choice bound to one setting. */
export function SettingSelect<Key extends keyof Settings>({
  setting,
  label,
  tip,
  options,
}: SettingSelectProps<Key>) {
  const t = useT();
  const value = useSettings((settings) => settings[setting]) as Settings[Key] & OptionValue;
  return (
    <Field label={t(label)} tip={tip && t(tip)}>
      <Select
        value={value}
        options={options}
        onChange={(chosen) => setSettings({ [setting]: chosen })}
      />
    </Field>
  );
}
