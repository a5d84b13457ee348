import { Button, ColorInput, Field, IconButton, NumberInput, Section, Toggle } from "@/controls";
import { newId } from "@/base/ids";
import { useT, type TextKey } from "@/i18n";
import type { RuleActions, WidgetNode, WidgetRule } from "../../document/types";
import type { WidgetType } from "../../widgets/catalogue/widgetType";
import { bindingOf } from "../../widgets/binding";
import { ConditionEditor, useComparedUnit } from "./ConditionEditor";
import { editNode } from "./LayoutSection";

const FALLBACK_CHANNEL = "engine.rpm";
const RULE_COLOUR = "#ffb020";

type ColourAction = "textColor" | "background" | "borderColor";
const COLOUR_ACTIONS: readonly [ColourAction, TextKey][] = [
  ["textColor", "editor.textColor"],
  ["background", "editor.background"],
  ["borderColor", "editor.borderColor"],
];
const SWITCH_ACTIONS: readonly ["flash" | "pulse" | "hide" | "show", TextKey][] = [
  ["flash", "rule.flash"],
  ["pulse", "rule.pulse"],
  ["hide", "rule.hide"],
  ["show", "rule.showOnlyWhenTrue"],
];

/** The action set, with what is patched to nothing taken out. */
function withActions(actions: RuleActions, patch: Partial<RuleActions>): RuleActions {
  const merged = { ...actions, ...patch };
  return Object.fromEntries(
    Object.entries(merged).filter(
      ([, value]) => value !== undefined && value !== "" && value !== false,
    ),
  );
}

function RuleEditor(props: {
  rule: WidgetRule;
  set(patch: Partial<WidgetRule>): void;
  remove(): void;
}) {
  const { rule, set, remove } = props;
  const t = useT();
  const unit = useComparedUnit(rule.channel);
  const setActions = (patch: Partial<RuleActions>) =>
    set({ actions: withActions(rule.actions, patch) });
  return (
    <div className="rule">
      <div className="row">
        <Toggle
          checked={rule.enabled}
          onChange={(enabled) => set({ enabled })}
          label={t("rule.if")}
        />
        <IconButton icon="Trash" label={t("editor.remove")} onClick={remove} />
      </div>
      <ConditionEditor condition={rule} set={set} unit={unit} />
      <strong>{t("rule.then")}</strong>
      {COLOUR_ACTIONS.map(([key, label]) => (
        <Field key={key} label={t(label)}>
          <ColorInput
            value={rule.actions[key] ?? ""}
            allowEmpty
            onChange={(color) => setActions({ [key]: color })}
          />
        </Field>
      ))}
      <Field label={t("editor.opacity")}>
        <NumberInput
          value={rule.actions.opacity ?? null}
          min={0}
          max={1}
          step={0.05}
          allowEmpty
          onChange={(opacity) => setActions({ opacity: opacity ?? undefined })}
        />
      </Field>
      {SWITCH_ACTIONS.map(([key, label]) => (
        <Toggle
          key={key}
          label={t(label)}
          checked={rule.actions[key] === true}
          onChange={(on) => setActions({ [key]: on })}
        />
      ))}
    </div>
  );
}

/** Styles that apply while a condition on a channel holds. */
export function RulesSection({ node, type }: { node: WidgetNode; type: WidgetType }) {
  const t = useT();
  const setRules = (rules: WidgetRule[]) => editNode(node.id, { rules });
  const bound =
    typeof node.config.channel === "string"
      ? node.config.channel
      : bindingOf(type, node.config).channels[0];
  const added: WidgetRule = {
    id: newId(),
    enabled: true,
    channel: bound ?? FALLBACK_CHANNEL,
    op: ">",
    value: 0,
    value2: 0,
    actions: { textColor: RULE_COLOUR },
  };
  return (
    <Section title={t("rule.title")} defaultOpen={node.rules.length > 0}>
      {node.rules.map((rule, at) => (
        <RuleEditor
          key={rule.id}
          rule={rule}
          set={(patch) => setRules(node.rules.with(at, { ...rule, ...patch }))}
          remove={() => setRules(node.rules.toSpliced(at, 1))}
        />
      ))}
      <Button icon="Plus" onClick={() => setRules([...node.rules, added])}>
        {t("rule.add")}
      </Button>
    </Section>
  );
}
