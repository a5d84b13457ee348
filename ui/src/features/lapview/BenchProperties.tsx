import { Button, Field, Hint, Icon, NumberInput, Segmented, Select } from "@/controls";
import { useT } from "@/i18n";
import { CHART_CHANNELS, MAP_LAPS, MAP_LINES } from "@/settings/trackLayout";
import { clampPanel, type BenchPanel } from "./bench";
import { PANEL_ICONS } from "./BenchLibrary";
import { shownChannel } from "./chartSamples";

/** The selected panel's place, size and options; a hint while none is selected. */
export function BenchProperties({
  panel,
  single,
  onChange,
  onDuplicate,
  onRemove,
}: {
  panel: BenchPanel | undefined;
  single: boolean;
  onChange(panel: BenchPanel): void;
  onDuplicate(): void;
  onRemove(): void;
}) {
  const t = useT();
  if (!panel) {
    return <Hint>{t("bench.noSelection")}</Hint>;
  }
  const number = (key: "x" | "y" | "w" | "h", label: string) => (
    <Field label={label}>
      <NumberInput
        label={label}
        value={panel[key]}
        integer
        onChange={(value) => value !== null && onChange(clampPanel({ ...panel, [key]: value }))}
      />
    </Field>
  );
  return (
    <div className="bench-properties">
      <h3 className="row">
        <Icon name={PANEL_ICONS[panel.type]} /> {t(`bench.type.${panel.type}`)}
      </h3>
      <h4>{t("bench.positionSize")}</h4>
      {number("x", "X")}
      {number("y", "Y")}
      {number("w", t("bench.width"))}
      {number("h", t("bench.height"))}
      {panel.type === "map" && (
        <>
          {!single && (
            <Field label={t("bench.mapLaps")}>
              <Segmented
                value={panel.laps}
                onChange={(laps) => onChange({ ...panel, laps })}
                options={MAP_LAPS.map((laps) => ({
                  value: laps,
                  label: t(`bench.mapLaps.${laps}`),
                }))}
              />
            </Field>
          )}
          <Field label={t("map.lines")}>
            <Select
              value={panel.lines}
              onChange={(lines) => onChange({ ...panel, lines })}
              options={MAP_LINES.map((lines) => ({ value: lines, label: t(`map.lines.${lines}`) }))}
            />
          </Field>
        </>
      )}
      {panel.type === "chart" && (
        <>
          <Field label={t("bench.chartChannel")}>
            <Select
              value={shownChannel(panel.channel, single)}
              onChange={(channel) => onChange({ ...panel, channel })}
              options={CHART_CHANNELS.filter(
                (channel) => !single || (channel !== "gap" && channel !== "speedGap"),
              ).map((channel) => ({ value: channel, label: t(`track.ch.${channel}`) }))}
            />
          </Field>
          <Field label={t("bench.strips")}>
            <Segmented
              value={panel.strips}
              onChange={(strips) => onChange({ ...panel, strips })}
              options={[
                { value: true, label: t("bench.on") },
                { value: false, label: t("bench.off") },
              ]}
            />
          </Field>
        </>
      )}
      <div className="row">
        <Button icon="Copy" onClick={onDuplicate}>
          {t("bench.duplicate")}
        </Button>
        <Button icon="Trash2" variant="danger" onClick={onRemove}>
          {t("bench.remove")}
        </Button>
      </div>
    </div>
  );
}
