import { Select, NumberInput, Toggle } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import { useSettings } from "@/settings/store";
import { channelById, type ChannelKind } from "@/telemetry/registry";
import { displayUnit } from "@/telemetry/units";
import { OPERATORS, type Condition, type Operator } from "../../document/types";
import { ChannelPicker } from "./ChannelPicker";

const RULE_KINDS: readonly ChannelKind[] = ["number", "time", "bool", "enum"];
const COMPARED_STEP = 0.1;
const VALUE_CHANNEL_KINDS: readonly ChannelKind[] = ["number", "time"];

const OPERATOR_TEXTS: Record<Operator, TextKey> = {
  ">": "rule.greater",
  ">=": "rule.greaterOrEqual",
  "<": "rule.less",
  "<=": "rule.lessOrEqual",
  "==": "rule.equals",
  "!=": "rule.notEqual",
  between: "rule.between",
  true: "rule.isTrue",
  false: "rule.isFalse",
};

/** What a rule's number is written in: seconds for times, else the unit the driver sees. */
export function useComparedUnit(channelId: string): string | undefined {
  const units = useSettings((settings) => settings.units);
  const channel = channelById(channelId);
  if (!channel) {
    return undefined;
  }
  return (channel.unit === "ms" ? "s" : displayUnit(channel, units)) || undefined;
}

/** A number to compare with; an empty field compares with 0. */
function ComparedNumber(props: { value: number; unit?: string; onChange(value: number): void }) {
  return (
    <NumberInput
      value={props.value}
      step={COMPARED_STEP}
      suffix={props.unit}
      allowEmpty
      onChange={(value) => props.onChange(value ?? 0)}
    />
  );
}

function ComparedValue(props: {
  rule: Condition;
  set(patch: Partial<Condition>): void;
  /** Shown after the numbers. */
  unit?: string;
}) {
  const { rule, set, unit } = props;
  const t = useT();
  if (rule.op === "true" || rule.op === "false") {
    return null;
  }
  if (rule.op === "between") {
    return (
      <div className="row">
        <ComparedNumber value={rule.value} unit={unit} onChange={(value) => set({ value })} />
        <ComparedNumber value={rule.value2} unit={unit} onChange={(value2) => set({ value2 })} />
      </div>
    );
  }
  const byChannel = rule.valueChannel !== undefined;
  return (
    <div className="row">
      <Select<string>
        value={byChannel ? "channel" : "value"}
        onChange={(mode) =>
          set({ valueChannel: mode === "channel" ? (rule.valueChannel ?? "") : undefined })
        }
        options={[
          { value: "value", label: t("rule.value") },
          { value: "channel", label: t("rule.channel") },
        ]}
      />
      {byChannel ? (
        <ChannelPicker
          value={rule.valueChannel ?? ""}
          kinds={VALUE_CHANNEL_KINDS}
          onChange={(valueChannel) => set({ valueChannel })}
        />
      ) : (
        <ComparedNumber value={rule.value} unit={unit} onChange={(value) => set({ value })} />
      )}
    </div>
  );
}

/** The test of a rule or an alert: a channel, how it is compared, and with what. */
export function ConditionEditor(props: {
  condition: Condition;
  set(patch: Partial<Condition>): void;
  unit?: string;
}) {
  const { condition, set, unit } = props;
  const t = useT();
  return (
    <>
      <ChannelPicker
        value={condition.channel}
        kinds={RULE_KINDS}
        onChange={(channel) => set({ channel })}
      />
      <Select<Operator>
        value={condition.op}
        onChange={(op) => set({ op })}
        options={OPERATORS.map((op) => ({ value: op, label: t(OPERATOR_TEXTS[op]) }))}
      />
      <ComparedValue rule={condition} set={set} unit={unit} />
      {condition.op !== "true" && condition.op !== "false" && (
        <Toggle
          label={t("rule.absolute")}
          checked={condition.abs === true}
          onChange={(abs) => set({ abs: abs || undefined })}
        />
      )}
    </>
  );
}
