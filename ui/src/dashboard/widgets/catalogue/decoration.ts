import { inCategory, type WidgetTypeEntry } from "./widgetType";

const FRAMELESS = { background: "transparent", borderWidth: 0 };

const ENTRIES: Omit<WidgetTypeEntry, "description">[] = [
  {
    type: "deco.text",
    name: { en: "Text", pt: "Texto" },
    renderer: "text",
    icon: "Type",
    defaultSize: { width: 240, height: 60 },
    defaultStyle: {
      ...FRAMELESS,
      fontFamily: "Inter",
      fontWeight: 700,
      textTransform: "uppercase",
      letterSpacing: 2,
    },
    defaultConfig: { text: "LABEL" },
  },
  {
    type: "deco.rect",
    name: { en: "Rectangle", pt: "Retângulo" },
    renderer: "rect",
    icon: "Square",
    defaultSize: { width: 300, height: 200 },
  },
  {
    type: "deco.line",
    name: { en: "Line", pt: "Linha" },
    renderer: "line",
    icon: "Minus",
    defaultSize: { width: 300, height: 12 },
    defaultStyle: { ...FRAMELESS, padding: 0 },
    defaultConfig: { thickness: 2 },
  },
  {
    type: "deco.divider",
    name: { en: "Divider", pt: "Divisor" },
    renderer: "divider",
    icon: "SeparatorHorizontal",
    defaultSize: { width: 400, height: 30 },
    defaultStyle: { ...FRAMELESS, padding: 0 },
    defaultConfig: { label: "SECTION" },
  },
  {
    type: "deco.icon",
    name: { en: "Icon", pt: "Ícone" },
    renderer: "icon",
    icon: "Star",
    defaultSize: { width: 80, height: 80 },
    defaultStyle: FRAMELESS,
    defaultConfig: { icon: "Flag" },
  },
  {
    type: "deco.image",
    name: { en: "Image", pt: "Imagem" },
    renderer: "image",
    icon: "Image",
    defaultSize: { width: 240, height: 160 },
    defaultStyle: FRAMELESS,
    defaultConfig: { src: "", fit: "contain" },
  },
  {
    type: "deco.spacer",
    name: { en: "Spacer", pt: "Espaçador" },
    renderer: "spacer",
    icon: "Square",
    defaultSize: { width: 120, height: 60 },
    defaultStyle: FRAMELESS,
  },
  {
    type: "group",
    name: { en: "Group", pt: "Grupo" },
    renderer: "group",
    icon: "Group",
    defaultSize: { width: 100, height: 100 },
    defaultStyle: { ...FRAMELESS, padding: 0 },
    hidden: true,
  },
];

export const DECORATION_TYPES = inCategory(
  "Decoration",
  ENTRIES.map((entry) => ({
    ...entry,
    description: { en: "Decorative element.", pt: "Elemento decorativo." },
    provenance: "SYSTEM",
    minSize: { width: 4, height: 4 },
    keywords: ["decoration"],
  })),
);
