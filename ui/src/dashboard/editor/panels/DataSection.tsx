import {
  Button,
  ColorInput,
  Field,
  IconButton,
  NumberInput,
  Section,
  Select,
  TextInput,
  Toggle,
} from "@/controls";
import { pick, useLanguage, useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { toast } from "@/state/toasts";
import { gameProvides } from "@/telemetry/games";
import { CHANNELS, channelById, type ChannelKind } from "@/telemetry/registry";
import { rewordForGame } from "@/telemetry/wording";
import { useDocument } from "../../document/store";
import type { WidgetNode } from "../../document/types";
import type { WidgetType } from "../../widgets/catalogue/widgetType";
import type { PropertyField } from "../../widgets/options";
import { PROPERTY_SHEETS } from "../../widgets/sheets";
import { editNode } from "./LayoutSection";

const DEFAULT_MAX_CHANNELS = 4;
const DEFAULT_MAX_COLORS = 6;
const NEW_CHANNEL = "vehicle.speed";
const NEW_COLOR = "#2fd46b";
const MAX_IMAGE_BYTES = 2_000_000;
const IMAGE_TYPES = ["image/png", "image/jpeg", "image/webp", "image/svg+xml"];

function useChannelOptions(kinds: readonly ChannelKind[] | undefined, current: string) {
  const language = useLanguage();
  const game = useDocument((state) => state.game);
  const showSingleSource = useSettings((settings) => settings.showSingleSource);
  return CHANNELS.filter(
    (channel) =>
      channel.id === current ||
      (gameProvides(game, channel.id) &&
        (!kinds || kinds.includes(channel.kind)) &&
        (showSingleSource || channel.verification === "verified")),
  ).map((channel) => ({
    value: channel.id,
    label: `${language === "pt-BR" ? channel.labelPt : channel.label} · ${channel.id}`,
  }));
}

export function ChannelSelect(props: {
  value: string;
  kinds?: readonly ChannelKind[];
  onChange(id: string): void;
}) {
  const t = useT();
  const options = useChannelOptions(props.kinds, props.value);
  const known = channelById(props.value) !== undefined;
  return (
    <Select<string>
      value={known ? props.value : ""}
      onChange={props.onChange}
      options={known ? options : [{ value: "", label: t("editor.chooseChannel") }, ...options]}
    />
  );
}

function readImage(file: File, invalid: string): Promise<string | null> {
  if (file.size > MAX_IMAGE_BYTES || !IMAGE_TYPES.includes(file.type)) {
    toast(invalid, "error");
    return Promise.resolve(null);
  }
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === "string" ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(file);
  });
}

interface FieldProps {
  field: PropertyField;
  value: unknown;
  set(value: unknown, mergeKey?: string): void;
}

function strings(value: unknown): string[] {
  return Array.isArray(value)
    ? value.filter((each): each is string => typeof each === "string")
    : [];
}

function FieldControl({ field, value, set }: FieldProps) {
  const t = useT();
  const language = useLanguage();
  const merge = `cfg.${field.key}`;
  switch (field.type) {
    case "channel":
      return (
        <ChannelSelect
          value={typeof value === "string" ? value : ""}
          kinds={field.kinds}
          onChange={set}
        />
      );
    case "channels": {
      const list = strings(value);
      return (
        <div className="panel-list">
          {list.map((id, at) => (
            <div key={at} className="row">
              <ChannelSelect
                value={id}
                kinds={field.kinds}
                onChange={(chosen) => set(list.with(at, chosen))}
              />
              <IconButton
                icon="Trash"
                label={t("editor.remove")}
                onClick={() => set(list.toSpliced(at, 1))}
              />
            </div>
          ))}
          {list.length < (field.maxItems ?? DEFAULT_MAX_CHANNELS) && (
            <Button icon="Plus" onClick={() => set([...list, NEW_CHANNEL])}>
              {t("editor.channel")}
            </Button>
          )}
        </div>
      );
    }
    case "colors": {
      const list = strings(value);
      return (
        <div className="panel-list">
          {list.map((color, at) => (
            <div key={at} className="row">
              <ColorInput value={color} onChange={(chosen) => set(list.with(at, chosen), merge)} />
              <IconButton
                icon="Trash"
                label={t("editor.remove")}
                onClick={() => set(list.toSpliced(at, 1))}
              />
            </div>
          ))}
          {list.length < (field.maxItems ?? DEFAULT_MAX_COLORS) && (
            <Button icon="Plus" onClick={() => set([...list, list.at(-1) ?? NEW_COLOR])}>
              {t("editor.color")}
            </Button>
          )}
        </div>
      );
    }
    case "number":
      return (
        <NumberInput
          value={typeof value === "number" ? value : null}
          min={field.min}
          max={field.max}
          step={field.step}
          allowEmpty
          onChange={set}
        />
      );
    case "select": {
      const options = field.options ?? [];
      const chosen = options.find((option) => String(option.value) === String(value));
      return (
        <Select<string>
          value={String(chosen?.value ?? "")}
          onChange={(text) => set(options.find((option) => String(option.value) === text)?.value)}
          options={options.map((option) => ({
            value: String(option.value),
            label: pick(option.label, language),
          }))}
        />
      );
    }
    case "color":
      return (
        <ColorInput
          value={typeof value === "string" ? value : ""}
          onChange={(color) => set(color, merge)}
        />
      );
    case "bool":
      return <Toggle checked={value === true} onChange={set} />;
    case "text":
    case "textarea":
      return (
        <TextInput
          value={typeof value === "string" ? value : ""}
          multiline={field.type === "textarea"}
          onChange={set}
        />
      );
    case "image":
      return (
        <input
          type="file"
          accept={IMAGE_TYPES.join(",")}
          aria-label={pick(field.label, language)}
          onChange={(event) => {
            const file = event.target.files?.[0];
            if (file) {
              void readImage(file, t("editor.invalidImage")).then(
                (url) => url !== null && set(url),
              );
            }
          }}
        />
      );
  }
}

function isShown(field: PropertyField, valueOf: (key: string) => unknown): boolean {
  return !field.when || field.when.values.includes(valueOf(field.when.key));
}

/** The options of the widget's renderer, each with the control that suits it. */
export function DataSection({ node, type }: { node: WidgetNode; type: WidgetType }) {
  const t = useT();
  const language = useLanguage();
  const { fields } = PROPERTY_SHEETS[type.renderer];
  if (fields.length === 0) {
    return null;
  }
  const fallbackOf = (key: string) => fields.find((field) => field.key === key)?.fallback;
  const valueOf = (key: string) => node.config[key] ?? type.defaultConfig[key] ?? fallbackOf(key);
  return (
    <Section title={t("editor.data")}>
      {fields
        .filter((field) => isShown(field, valueOf))
        .map((field) => (
          <Field
            key={field.key}
            label={rewordForGame(pick(field.label, language))}
            wide={field.type === "channels" || field.type === "colors"}
          >
            <FieldControl
              field={field}
              value={valueOf(field.key)}
              set={(value, mergeKey) =>
                editNode(node.id, { config: { [field.key]: value } }, mergeKey)
              }
            />
          </Field>
        ))}
    </Section>
  );
}
