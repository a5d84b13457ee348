import { Field, Segmented } from "@/controls";
import { useT } from "@/i18n";
import type { RaceMode } from "./raceLength";

/** Whether the race runs for a number of laps or for a time. */
export function RaceModeField({
  mode,
  onChange,
}: {
  mode: RaceMode;
  onChange(mode: RaceMode): void;
}) {
  const t = useT();
  return (
    <Field label={t("tools.raceLength")}>
      <Segmented<RaceMode>
        value={mode}
        onChange={onChange}
        options={[
          { value: "laps", label: t("tools.byLaps") },
          { value: "time", label: t("tools.byTime") },
        ]}
      />
    </Field>
  );
}
