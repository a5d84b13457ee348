import type { TextPair } from "@/i18n";
import type { FrameMode } from "../document/types";

export interface PresetPalette {
  screen: string;
  /** Widget background. */
  panel: string;
  border: string;
  text: string;
  value: string;
  label: string;
  /** Unfilled part of bars and gauges. */
  track: string;
  /** Unlit lamps. */
  off: string;
  tick: string;
  grid: string;
  dim: string;
  /** Strong foreground. */
  fg: string;
  /** Veils laid over a widget. */
  overlay: string;
  green: string;
  red: string;
  amber: string;
  blue: string;
  purple: string;
  accent: string;
}

export interface ThemePreset {
  id: string;
  name: TextPair;
  description: TextPair;
  /** The frame this preset suggests; a document takes it only when the preset is chosen. */
  border: FrameMode;
  borderWidth: number;
  radius: number;
  palette: PresetPalette;
}

const CARBON: ThemePreset = {
  id: "carbon",
  name: { en: "Carbon", pt: "Carbono" },
  description: {
    en: "Dark panels, white numbers — the classic race display.",
    pt: "Painéis escuros e números brancos, o display de corrida clássico.",
  },
  border: "off",
  borderWidth: 2,
  radius: 6,
  palette: {
    screen: "#050608",
    panel: "#0d1116",
    border: "#1d242d",
    text: "#e8edf3",
    value: "#ffffff",
    label: "#8a96a6",
    track: "#1c232b",
    off: "#1b2129",
    tick: "#4a5563",
    grid: "rgba(255,255,255,.07)",
    dim: "#5d6875",
    fg: "#ffffff",
    overlay: "rgba(7,9,12,.7)",
    green: "#2fd46b",
    red: "#ff453a",
    amber: "#ffb020",
    blue: "#3d8bff",
    purple: "#bf7bff",
    accent: "#ff3b30",
  },
};

export const THEME_PRESETS: readonly ThemePreset[] = [
  CARBON,
  {
    id: "night",
    name: { en: "Night (OLED)", pt: "Noite (OLED)" },
    description: {
      en: "Pure black, minimal and dim — for dark rooms and OLED screens.",
      pt: "Preto puro, discreto — para ambientes escuros e telas OLED.",
    },
    border: "off",
    borderWidth: 1,
    radius: 4,
    palette: {
      screen: "#000000",
      panel: "#000000",
      border: "#15191e",
      text: "#d4dae2",
      value: "#f4f6f8",
      label: "#6b7684",
      track: "#14181c",
      off: "#101316",
      tick: "#3a424c",
      grid: "rgba(255,255,255,.06)",
      dim: "#4d5560",
      fg: "#f4f6f8",
      overlay: "rgba(0,0,0,.75)",
      green: "#2fd46b",
      red: "#ff453a",
      amber: "#ffb020",
      blue: "#3d8bff",
      purple: "#bf7bff",
      accent: "#ff453a",
    },
  },
  {
    id: "day",
    name: { en: "Day (light)", pt: "Dia (claro)" },
    description: {
      en: "Light panels and dark numbers — readable in a bright room or sunlight.",
      pt: "Painéis claros e números escuros — legível em ambiente claro ou sol.",
    },
    border: "off",
    borderWidth: 2,
    radius: 8,
    palette: {
      screen: "#e6eaef",
      panel: "#ffffff",
      border: "#c9d1db",
      text: "#18202a",
      value: "#0a0e13",
      label: "#566273",
      track: "#dbe1e8",
      off: "#d5dce4",
      tick: "#9aa5b3",
      grid: "rgba(0,0,0,.09)",
      dim: "#7a8595",
      fg: "#0a0e13",
      overlay: "rgba(255,255,255,.8)",
      green: "#12a150",
      red: "#d7261e",
      amber: "#c47400",
      blue: "#1f6fe0",
      purple: "#8a3fd1",
      accent: "#d7261e",
    },
  },
  {
    id: "paddock",
    name: { en: "Paddock (colourful)", pt: "Paddock (colorido)" },
    description: {
      en: "Black display with a colour frame per data group, like a formula steering wheel.",
      pt: "Display preto com moldura colorida por tipo de dado, como um volante de fórmula.",
    },
    border: "category",
    borderWidth: 3,
    radius: 10,
    palette: {
      screen: "#06070a",
      panel: "#0b0d12",
      border: "#1a1f27",
      text: "#eef2f6",
      value: "#ffffff",
      label: "#a7b1be",
      track: "#1a1f27",
      off: "#171b22",
      tick: "#4a5563",
      grid: "rgba(255,255,255,.07)",
      dim: "#6a7584",
      fg: "#ffffff",
      overlay: "rgba(6,7,10,.75)",
      green: "#27e07a",
      red: "#ff3d52",
      amber: "#ffc21a",
      blue: "#2e9bff",
      purple: "#c77dff",
      accent: "#00d2be",
    },
  },
  {
    id: "amber",
    name: { en: "Amber LCD", pt: "LCD âmbar" },
    description: {
      en: "Monochrome amber, like the classic race loggers. Red is kept for warnings.",
      pt: "Âmbar monocromático, como os loggers de corrida clássicos. O vermelho fica para alertas.",
    },
    border: "accent",
    borderWidth: 1,
    radius: 2,
    palette: {
      screen: "#0a0600",
      panel: "#120b02",
      border: "#3a2508",
      text: "#ffb347",
      value: "#ffc56b",
      label: "#b27a2c",
      track: "#2a1a05",
      off: "#1f1404",
      tick: "#6b4a18",
      grid: "rgba(255,179,71,.1)",
      dim: "#8a5f22",
      fg: "#ffd08a",
      overlay: "rgba(10,6,0,.75)",
      green: "#ffc56b",
      red: "#ff5a36",
      amber: "#ffb347",
      blue: "#ffd9a0",
      purple: "#ffcf7a",
      accent: "#ffb347",
    },
  },
  {
    id: "gt",
    name: { en: "GT Blue", pt: "Azul GT" },
    description: {
      en: "Deep blue panels with cool highlights, like the game menus.",
      pt: "Painéis azul-escuro com destaques frios, no clima dos menus do jogo.",
    },
    border: "accent",
    borderWidth: 1,
    radius: 10,
    palette: {
      screen: "#061020",
      panel: "#0b1a2e",
      border: "#1b3452",
      text: "#e6f0ff",
      value: "#ffffff",
      label: "#7f9bbd",
      track: "#10243c",
      off: "#0e2036",
      tick: "#3b5a80",
      grid: "rgba(160,200,255,.09)",
      dim: "#5a7699",
      fg: "#ffffff",
      overlay: "rgba(6,16,32,.75)",
      green: "#2fd46b",
      red: "#ff453a",
      amber: "#ffb020",
      blue: "#46a8ff",
      purple: "#bf7bff",
      accent: "#46a8ff",
    },
  },
  {
    id: "contrast",
    name: { en: "High contrast", pt: "Alto contraste" },
    description: {
      en: "Black and white with pure colours and thick frames — maximum legibility.",
      pt: "Preto e branco, cores puras e molduras grossas — máxima legibilidade.",
    },
    border: "accent",
    borderWidth: 2,
    radius: 4,
    palette: {
      screen: "#000000",
      panel: "#000000",
      border: "#ffffff",
      text: "#ffffff",
      value: "#ffffff",
      label: "#ffd400",
      track: "#333333",
      off: "#262626",
      tick: "#bbbbbb",
      grid: "rgba(255,255,255,.18)",
      dim: "#bbbbbb",
      fg: "#ffffff",
      overlay: "rgba(0,0,0,.85)",
      green: "#00ff5a",
      red: "#ff2d2d",
      amber: "#ffd400",
      blue: "#33a1ff",
      purple: "#d68cff",
      accent: "#ffffff",
    },
  },
];

export function themeById(id: string): ThemePreset {
  return THEME_PRESETS.find((preset) => preset.id === id) ?? CARBON;
}
