import type { ReactNode } from "react";
import {
  Button,
  ColorInput,
  Field,
  NumberInput,
  Section,
  Segmented,
  Select,
  Slider,
  TextInput,
  Toggle,
} from "@/controls";
import { useLanguage, useT, type TextKey } from "@/i18n";
import { channelById } from "@/telemetry/registry";
import { UNIT_LABELS, type UnitOverride } from "@/telemetry/units";
import type { ValueOptions, WidgetBehavior, WidgetNode, WidgetStyle } from "../../document/types";
import { valueOptionsOf, behaviorOf } from "../../runtime/context";
import { resolveStyle, STYLE_RANGES } from "../../theme/style";
import type { WidgetType } from "../../widgets/catalogue/widgetType";
import { primaryChannel } from "../../widgets/registry";
import { PROPERTY_SHEETS } from "../../widgets/sheets";
import { editNode } from "./LayoutSection";

const FONTS = ["Barlow Condensed", "Inter", "Rajdhani", "Oswald", "JetBrains Mono"];
const WEIGHTS = [300, 400, 500, 600, 700, 800];
const REFRESH_RATES = [60, 30, 15, 10, 4, 1];
const OPACITY_STEP = 5;

/** The units a value may be shown in instead of the user's, by its channel's own unit. */
const UNIT_CHOICES: Readonly<Record<string, readonly UnitOverride[]>> = {
  "m/s": ["kmh", "mph", "ms"],
  "°C": ["c", "f"],
  rad: ["deg", "rad"],
  "rad/s": ["deg", "rad"],
  m: ["mm", "m"],
  ratio: ["pct", "ratio"],
  kPa: ["psi", "bar", "kpa"],
};

function setStyle(node: WidgetNode, style: Partial<WidgetStyle>, mergeKey?: string) {
  editNode(node.id, { style }, mergeKey);
}

function StyleNumber(props: {
  node: WidgetNode;
  shown: WidgetStyle;
  styleKey: keyof typeof STYLE_RANGES;
  label: TextKey;
  step?: number;
  empty: number | null;
}) {
  const { node, shown, styleKey, label, step, empty } = props;
  const t = useT();
  const { min, max } = STYLE_RANGES[styleKey];
  return (
    <Field label={t(label)}>
      <NumberInput
        value={shown[styleKey]}
        min={min}
        max={max}
        step={step}
        allowEmpty
        placeholder={empty === null ? t("editor.auto") : undefined}
        onChange={(value) => setStyle(node, { [styleKey]: value ?? empty ?? undefined })}
      />
    </Field>
  );
}

function StyleColour(props: {
  node: WidgetNode;
  styleKey: "textColor" | "labelColor" | "borderColor" | "glowColor";
  label: TextKey;
  mergeKey: string;
}) {
  const { node, styleKey, label, mergeKey } = props;
  const t = useT();
  return (
    <Field label={t(label)}>
      <ColorInput
        value={node.style[styleKey] ?? ""}
        allowEmpty
        onChange={(color) => setStyle(node, { [styleKey]: color || undefined }, mergeKey)}
      />
    </Field>
  );
}

function TypographySection({ node, shown }: { node: WidgetNode; shown: WidgetStyle }) {
  const t = useT();
  return (
    <Section title={t("editor.typography")} defaultOpen={false}>
      <Field label={t("editor.font")}>
        <Select<string>
          value={shown.fontFamily}
          onChange={(fontFamily) => setStyle(node, { fontFamily })}
          options={FONTS.map((font) => ({ value: font, label: font }))}
        />
      </Field>
      <StyleNumber
        node={node}
        shown={shown}
        styleKey="fontSize"
        label="editor.fontSize"
        empty={null}
      />
      <Field label={t("editor.weight")}>
        <Select<number>
          value={shown.fontWeight}
          onChange={(fontWeight) => setStyle(node, { fontWeight })}
          options={WEIGHTS.map((weight) => ({ value: weight, label: String(weight) }))}
        />
      </Field>
      <Field label={t("editor.letterSpacing")}>
        <NumberInput
          value={shown.letterSpacing}
          step={0.5}
          allowEmpty
          onChange={(letterSpacing) => setStyle(node, { letterSpacing: letterSpacing ?? 0 })}
        />
      </Field>
      <StyleNumber
        node={node}
        shown={shown}
        styleKey="lineHeight"
        label="editor.lineHeight"
        step={0.05}
        empty={1}
      />
      <Field label={t("editor.alignment")}>
        <Segmented<WidgetStyle["textAlign"]>
          value={shown.textAlign}
          onChange={(textAlign) => setStyle(node, { textAlign })}
          options={[
            { value: "left", label: t("editor.alignLeft"), icon: "TextAlignStart" },
            { value: "center", label: t("editor.alignCenter"), icon: "TextAlignCenter" },
            { value: "right", label: t("editor.alignRight"), icon: "TextAlignEnd" },
          ]}
        />
      </Field>
      <Field label={t("editor.textTransform")}>
        <Segmented<WidgetStyle["textTransform"]>
          value={shown.textTransform}
          onChange={(textTransform) => setStyle(node, { textTransform })}
          options={[
            { value: "none", label: "Aa" },
            { value: "uppercase", label: "AA" },
            { value: "lowercase", label: "aa" },
          ]}
        />
      </Field>
    </Section>
  );
}

function ValueSection({ node, type }: { node: WidgetNode; type: WidgetType }) {
  const t = useT();
  const language = useLanguage();
  const value = valueOptionsOf(node);
  const channel = channelById(primaryChannel(type, node.config));
  const units = UNIT_CHOICES[channel?.unit ?? ""] ?? [];
  const set = (patch: Partial<ValueOptions>) => editNode(node.id, { value: patch });
  return (
    <Section title={t("editor.value")} defaultOpen={false}>
      <Field label={t("editor.unit")}>
        <Select<string>
          value={value.unit}
          onChange={(unit) => set({ unit })}
          options={[
            { value: "", label: t("editor.default") },
            ...units.map((unit) => ({ value: unit, label: UNIT_LABELS[unit] || unit })),
          ]}
        />
      </Field>
      <Field label={t("editor.decimals")}>
        <NumberInput
          value={value.decimals}
          min={0}
          max={6}
          integer
          allowEmpty
          placeholder={t("editor.auto")}
          onChange={(decimals) => set({ decimals })}
        />
      </Field>
      <Field label={t("editor.prefix")}>
        <TextInput value={value.prefix} onChange={(prefix) => set({ prefix })} />
      </Field>
      <Field label={t("editor.suffix")}>
        <TextInput value={value.suffix} onChange={(suffix) => set({ suffix })} />
      </Field>
      <Field label={t("editor.customLabel")}>
        <TextInput
          value={value.label}
          placeholder={channel && (language === "pt-BR" ? channel.labelPt : channel.label)}
          onChange={(label) => set({ label })}
        />
      </Field>
      <Toggle
        label={t("editor.hideLabel")}
        checked={value.hideLabel}
        onChange={(hideLabel) => set({ hideLabel })}
      />
      <Toggle
        label={t("editor.hideUnit")}
        checked={value.hideUnit}
        onChange={(hideUnit) => set({ hideUnit })}
      />
    </Section>
  );
}

function AppearanceSection({ node, shown }: { node: WidgetNode; shown: WidgetStyle }) {
  const t = useT();
  return (
    <Section title={t("editor.appearance")} defaultOpen={false}>
      <StyleColour node={node} styleKey="textColor" label="editor.textColor" mergeKey="textColor" />
      <StyleColour
        node={node}
        styleKey="labelColor"
        label="editor.labelColor"
        mergeKey="labelColor"
      />
      <Field label={t("editor.backgroundOpacity")}>
        <Slider
          value={shown.backgroundOpacity}
          step={OPACITY_STEP}
          onChange={(backgroundOpacity) => setStyle(node, { backgroundOpacity }, "bgOpacity")}
        />
      </Field>
      <StyleNumber
        node={node}
        shown={shown}
        styleKey="opacity"
        label="editor.opacity"
        step={0.05}
        empty={1}
      />
      <StyleColour
        node={node}
        styleKey="borderColor"
        label="editor.borderColor"
        mergeKey="border"
      />
      <StyleNumber
        node={node}
        shown={shown}
        styleKey="borderWidth"
        label="editor.borderWidth"
        empty={0}
      />
      <StyleNumber
        node={node}
        shown={shown}
        styleKey="borderRadius"
        label="editor.borderRadius"
        empty={0}
      />
      <StyleNumber node={node} shown={shown} styleKey="shadow" label="editor.shadow" empty={0} />
      <StyleNumber node={node} shown={shown} styleKey="padding" label="editor.padding" empty={0} />
      <StyleNumber node={node} shown={shown} styleKey="glow" label="editor.glow" empty={0} />
      <StyleColour node={node} styleKey="glowColor" label="editor.glowColor" mergeKey="glowColor" />
      <Button
        icon="RotateCcw"
        onClick={() =>
          editNode(node.id, {
            style: Object.fromEntries(Object.keys(node.style).map((key) => [key, undefined])),
          })
        }
      >
        {t("editor.reset")}
      </Button>
    </Section>
  );
}

function BehaviorSection({ node }: { node: WidgetNode }) {
  const t = useT();
  const behavior = behaviorOf(node);
  const set = (patch: Partial<WidgetBehavior>) => editNode(node.id, { behavior: patch });
  return (
    <Section title={t("editor.behavior")} defaultOpen={false}>
      <Field label={t("editor.smoothing")}>
        <Select<WidgetBehavior["smoothing"]>
          value={behavior.smoothing}
          onChange={(smoothing) => set({ smoothing })}
          options={[
            { value: "off", label: t("editor.off") },
            { value: "low", label: t("editor.low") },
            { value: "medium", label: t("editor.medium") },
            { value: "high", label: t("editor.high") },
          ]}
        />
      </Field>
      <Field label={t("editor.animation")}>
        <Select<WidgetBehavior["animation"]>
          value={behavior.animation}
          onChange={(animation) => set({ animation })}
          options={[
            { value: "none", label: t("editor.instant") },
            { value: "smooth", label: t("editor.smooth") },
          ]}
        />
      </Field>
      <Field label={t("editor.refreshRate")}>
        <Select<number>
          value={behavior.refreshHz}
          onChange={(refreshHz) => set({ refreshHz })}
          options={REFRESH_RATES.map((hz) => ({ value: hz, label: `${hz} Hz` }))}
        />
      </Field>
      <Field label={t("editor.whenUnavailable")}>
        <Select<WidgetBehavior["unavailable"]>
          value={behavior.unavailable}
          onChange={(unavailable) => set({ unavailable })}
          options={[
            { value: "dash", label: t("editor.showDash") },
            { value: "hide", label: t("editor.hideWidget") },
            { value: "placeholder", label: t("editor.showText") },
          ]}
        />
      </Field>
      {behavior.unavailable === "placeholder" && (
        <Field label={t("editor.placeholderText")}>
          <TextInput
            value={behavior.placeholderText}
            onChange={(placeholderText) => set({ placeholderText })}
          />
        </Field>
      )}
    </Section>
  );
}

/** How the widget looks and behaves beyond its data; its colours come between value and looks. */
export function StyleSections(props: { node: WidgetNode; type: WidgetType; colours: ReactNode }) {
  const { node, type, colours } = props;
  const sheet = PROPERTY_SHEETS[type.renderer];
  const shown = resolveStyle(type, node);
  return (
    <>
      {sheet.typography && <TypographySection node={node} shown={shown} />}
      {sheet.valueSection && <ValueSection node={node} type={type} />}
      {colours}
      <AppearanceSection node={node} shown={shown} />
      <BehaviorSection node={node} />
    </>
  );
}
