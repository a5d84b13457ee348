import { engineCommand } from "@/bridge/bridge";
import { Field, NumberInput, Select, Toggle } from "@/controls";
import { useT } from "@/i18n";
import { FUEL_WINDOW_LAPS } from "@/settings/document";
import { patchEngineSettings, useSettings } from "@/settings/store";
import type { ReferenceMode } from "@/telemetry/records";

const NUMBER_FIELDS = [
  { setting: "slipDeadZoneMs", label: "slipDeadZone", range: { min: 0.5, max: 20, step: 0.5 } },
  { setting: "wheelspinThreshold", label: "wheelspin", range: { min: 0.02, max: 2, step: 0.01 } },
  { setting: "lockupThreshold", label: "lockup", range: { min: -1, max: -0.02, step: 0.01 } },
  { setting: "fuelWindow", label: "fuelWindow", range: { ...FUEL_WINDOW_LAPS, integer: true } },
] as const;

const SMOOTHINGS = ["off", "low", "medium", "high"] as const;
const REFERENCE_MODES = ["best", "previous", "selected"] as const;

function setReferenceMode(mode: ReferenceMode): void {
  patchEngineSettings({ referenceMode: mode });
  void engineCommand({ type: "setReference", mode, lap: null });
}

export function DerivedSection() {
  const t = useT();
  const engine = useSettings((settings) => settings.engine);
  const smoothings = SMOOTHINGS.map((value) => ({
    value,
    label: t(`settings.gSmoothing.${value}`),
  }));
  const modes = REFERENCE_MODES.map((value) => ({
    value,
    label: t(`settings.reference.${value}`),
  }));
  return (
    <>
      {NUMBER_FIELDS.map(({ setting, label, range }) => (
        <Field key={setting} label={t(`settings.${label}`)} tip={t(`settings.${label}Tip`)}>
          <NumberInput
            {...range}
            value={engine[setting]}
            onChange={(value) => patchEngineSettings({ [setting]: value })}
          />
        </Field>
      ))}
      <Toggle
        label={t("settings.excludeInvalid")}
        tip={t("settings.excludeInvalidTip")}
        checked={engine.excludeInvalidLaps}
        onChange={(excludeInvalidLaps) => patchEngineSettings({ excludeInvalidLaps })}
      />
      <Field label={t("settings.gSmoothing")} tip={t("settings.gSmoothingTip")}>
        <Select
          value={engine.gSmoothing}
          options={smoothings}
          onChange={(gSmoothing) => patchEngineSettings({ gSmoothing })}
        />
      </Field>
      <Field label={t("settings.reference")} tip={t("settings.referenceTip")} motion="lap">
        <Select value={engine.referenceMode} options={modes} onChange={setReferenceMode} />
      </Field>
    </>
  );
}
