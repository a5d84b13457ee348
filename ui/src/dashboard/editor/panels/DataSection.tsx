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
import { toast } from "@/state/toasts";
import { channelById } from "@/telemetry/registry";
import { rewordForGame } from "@/telemetry/wording";
import type { WidgetNode } from "../../document/types";
import type { WidgetType } from "../../widgets/catalogue/widgetType";
import type { PropertyField } from "../../widgets/options";
import { PROPERTY_SHEETS } from "../../widgets/sheets";
import { ChannelPicker } from "./ChannelPicker";
import { editNode } from "./LayoutSection";

const DEFAULT_MAX_CHANNELS = 4;
const DEFAULT_MAX_COLORS = 6;
const NEW_CHANNEL = "vehicle.speed";
const NEW_COLOR = "#2fd46b";
const MAX_IMAGE_BYTES = 2_000_000;
const IMAGE_TYPES = ["image/png", "image/jpeg", "image/webp", "image/svg+xml"];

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
        <ChannelPicker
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
              <ChannelPicker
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

const CELSIUS_FIELDS = ["min", "max", "low", "high"];
const CELSIUS_MODES = ["temperature", "brakeTemp"];

/** Temperature scales are set in degrees Celsius whatever the driver's units. */
export function inCelsius(renderer: string, key: string, valueOf: (key: string) => unknown) {
  if (!CELSIUS_FIELDS.includes(key)) {
    return false;
  }
  if (renderer === "tyreBars") {
    return true;
  }
  if (renderer !== "fourCorner") {
    return false;
  }
  const mode = valueOf("mode");
  if (typeof mode === "string" && CELSIUS_MODES.includes(mode)) {
    return true;
  }
  const channels = valueOf("channels");
  return (
    mode === "custom" &&
    Array.isArray(channels) &&
    channels.some((id) => typeof id === "string" && channelById(id)?.unit === "°C")
  );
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
            label={
              rewordForGame(pick(field.label, language)) +
              (inCelsius(type.renderer, field.key, valueOf) ? " (°C)" : "")
            }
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
