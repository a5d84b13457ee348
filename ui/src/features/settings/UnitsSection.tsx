import { Field, Select } from "@/controls";
import { useT } from "@/i18n";
import { patchSettings, useSettings } from "@/settings/store";
import { UNIT_LABELS } from "@/telemetry/units";

const QUANTITIES = [
  ["speed", ["kmh", "mph", "ms"]],
  ["temperature", ["c", "f"]],
  ["pressure", ["psi", "bar", "kpa"]],
] as const;

export function UnitsSection() {
  const t = useT();
  const units = useSettings((settings) => settings.units);
  return QUANTITIES.map(([quantity, choices]) => (
    <Field key={quantity} label={t(`settings.${quantity}`)}>
      <Select
        value={units[quantity]}
        options={choices.map((value) => ({ value, label: UNIT_LABELS[value] }))}
        onChange={(unit) => patchSettings("units", { [quantity]: unit })}
      />
    </Field>
  ));
}
