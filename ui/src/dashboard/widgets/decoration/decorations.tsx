/** The renderers that show no telemetry. */
import { Icon, type IconName } from "@/controls";
import { useFontSize, useWidget } from "../../runtime/context";
import * as option from "../options";
import { Label } from "../parts/Line";
import { propertySheet } from "../propertySheet";
import { orientationOption } from "../sharedOptions";
import "./decorations.css";

const colorOption = (fallback: string) => option.color({ en: "Color", pt: "Cor" }, fallback);

const TEXT_OPTIONS = { text: option.text({ en: "Text", pt: "Texto" }, "Text", "textarea") };

function Text({ text }: option.Options<typeof TEXT_OPTIONS>) {
  return (
    <div className="w-text" style={{ fontSize: useFontSize(0.6, 0.2) }}>
      {text}
    </div>
  );
}

const LINE_OPTIONS = {
  orientation: orientationOption("horizontal"),
  thickness: option.number({ en: "Thickness", pt: "Espessura" }, 2, { min: 1, max: 40 }),
  color: colorOption("$border"),
  dashed: option.bool({ en: "Dashed", pt: "Tracejada" }, false),
};

function Rule({ orientation, thickness, color, dashed }: option.Options<typeof LINE_OPTIONS>) {
  const stroke = `${thickness}px ${dashed ? "dashed" : "solid"} ${color}`;
  return orientation === "vertical" ? (
    <div className="w-grow" style={{ alignSelf: "center", borderLeft: stroke }} />
  ) : (
    <div style={{ borderTop: stroke }} />
  );
}

const DIVIDER_OPTIONS = {
  label: option.text({ en: "Label", pt: "Rótulo" }, ""),
  color: colorOption("$border"),
};

function Divider({ label, color }: option.Options<typeof DIVIDER_OPTIONS>) {
  return (
    <div className="w-divider" style={{ color }}>
      <Label text={label} />
    </div>
  );
}

const ICONS: IconName[] = [
  "Gauge",
  "Fuel",
  "Flag",
  "Timer",
  "Thermometer",
  "Zap",
  "Wind",
  "CircleDot",
  "Car",
  "Activity",
  "TriangleAlert",
  "Mountain",
  "Droplet",
  "Cog",
  "Star",
  "Trophy",
  "Radio",
  "Battery",
];

const ICON_OPTIONS = {
  icon: option.select(
    { en: "Icon", pt: "Ícone" },
    "Gauge",
    ICONS.map((name) => [name, { en: name, pt: name }] as const),
  ),
  color: colorOption(""),
};

function Pictogram({ icon, color }: option.Options<typeof ICON_OPTIONS>) {
  const { width, height } = useWidget().size;
  return (
    <div className="w-centred" style={{ color }}>
      <Icon name={icon} size={Math.min(width, height) * 0.8} strokeWidth={1.6} />
    </div>
  );
}

const IMAGE_OPTIONS = {
  src: option.image({ en: "Image (PNG, JPEG, WebP, SVG)", pt: "Imagem (PNG, JPEG, WebP, SVG)" }),
  fit: option.select({ en: "Fit", pt: "Ajuste" }, "contain", [
    ["contain", { en: "Contain", pt: "Conter" }],
    ["cover", { en: "Cover", pt: "Preencher" }],
  ]),
};

function Picture({ src, fit }: option.Options<typeof IMAGE_OPTIONS>) {
  return src ? (
    <img className="w-canvas" src={src} alt="" draggable={false} style={{ objectFit: fit }} />
  ) : (
    <div className="w-note">IMG</div>
  );
}

function Spacer() {
  return useWidget().editor && <div className="w-centred w-spacer" />;
}

export const text = propertySheet(Text, TEXT_OPTIONS, { typography: true });
export const line = propertySheet(Rule, LINE_OPTIONS);
export const divider = propertySheet(Divider, DIVIDER_OPTIONS);
export const icon = propertySheet(Pictogram, ICON_OPTIONS);
export const image = propertySheet(Picture, IMAGE_OPTIONS);
export const spacer = propertySheet(Spacer, {});
export const frameOnly = propertySheet(() => null, {});
