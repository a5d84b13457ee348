import { Field, Select, type Option } from "@/controls";
import { useSettings } from "@/settings/store";

interface StudyChoice {
  label: string;
  value: string;
  onChange(value: string): void;
}

/** The two laps of a study, A then B, each named in the colour its lap is drawn in. */
export function StudyChoices({
  choices,
  options,
  className = "row",
}: {
  choices: readonly [StudyChoice, StudyChoice];
  options: readonly Option<string>[];
  className?: string;
}) {
  const colors = useSettings((settings) => settings.driverColors);
  return (
    <div className={className}>
      {choices.map(({ label, value, onChange }, side) => (
        <Field key={side} label={<span style={{ color: colors[side] }}>{label}</span>}>
          <Select value={value} options={options} onChange={onChange} />
        </Field>
      ))}
    </div>
  );
}
