import type { EngineSettings } from "@/bridge/methods/engine";
import type { GameId } from "@/telemetry/games";
import type { PacketMode } from "@/telemetry/records";
import type { Units } from "@/telemetry/units";
import type { ManualPitLoss, MeasuredPitLoss } from "./pitLosses";
import { DEFAULT_TRACK_LAYOUT } from "./trackLayout";

export const NOTIFICATION_KINDS = [
  "engineerMessage",
  "engineers",
  "driverLink",
  "sessionEnded",
  "bestLap",
  "connectionLost",
] as const;

export type NotificationKind = (typeof NOTIFICATION_KINDS)[number];

/**
 * The user's preferences, stored as `settings.json`. Loading checks a choice only for being text,
 * so whoever reads one treats a value it does not know as the default.
 */
export interface Settings {
  language: string;
  units: Units;
  psIp: string;
  packetMode: PacketMode;
  autoConnect: boolean;
  wizardDone: boolean;
  /** The version of the guided tour that was finished or skipped. */
  tourDone: number;
  /** The version of the terms of use that was accepted. */
  termsAccepted: number;
  uiScale: number;
  theme: "dark" | "oled" | "contrast";
  antialias: boolean;
  viewerFps: number;
  viewerFit: "fill" | "fit";
  viewerRotate: "adapt" | "keep";
  viewerNav: "always" | "auto" | "hidden";
  /** -1: the screen that was shown last. */
  defaultScreen: number;
  lastScreen: number;
  fullscreenMonitor: number | null;
  fullscreenStyle: "fullscreen" | "borderless";
  alertsMuted: boolean;
  showSingleSource: boolean;
  technical: boolean;
  /** Widget types. */
  favorites: string[];
  recent: string[];
  autoRecord: boolean;
  librarySyncSource: string;
  /** 0: keep every session. */
  retentionDays: number;
  engine: EngineSettings;
  game: GameId;
  gameAuto: boolean;
  gameConn: { f1Port: number; forzaPort: number; acIp: string };
  editor: { grid: boolean; snap: boolean; gridSize: number };
  shortcuts: {
    screens: string[];
    next: string;
    prev: string;
    overlayToggle: string;
    overlayEdit: string;
  };
  remote: { name: string; beep: boolean; followScreen: boolean };
  engineerDesk: { screen: number; analysis: boolean };
  /** Read through `driverColor`. */
  driverColors: string[];
  /** Read through `readTrackLayout`. */
  trackLayout: readonly unknown[];
  trackBench: readonly unknown[];
  studyChart: boolean;
  overlay: {
    enabled: boolean;
    screen: number;
    bgOpacity: number;
    gameOpacity: number;
    phone: boolean;
    phoneKey: string;
  };
  pitwall: { windows: string[]; reopen: boolean };
  pitLosses: MeasuredPitLoss[];
  pitLossManual: ManualPitLoss[];
  /** Where floating panels were dragged to, as fractions of the window. */
  floatPos: Record<string, { x: number; y: number }>;
  voice: {
    output: "app" | "discord";
    volume: number;
    lang: "pt-BR" | "en";
    max: { enabled: boolean; comments: boolean };
  };
  notify: { enabled: boolean; kinds: Record<NotificationKind, boolean> };
}

export const DEFAULT_SETTINGS: Settings = {
  language: "en",
  units: { speed: "kmh", temperature: "c", pressure: "psi" },
  psIp: "",
  packetMode: "AUTO",
  autoConnect: true,
  wizardDone: false,
  tourDone: 0,
  termsAccepted: 0,
  uiScale: 1,
  theme: "dark",
  antialias: true,
  viewerFps: 60,
  viewerFit: "fill",
  viewerRotate: "adapt",
  viewerNav: "auto",
  defaultScreen: -1,
  lastScreen: 0,
  fullscreenMonitor: null,
  fullscreenStyle: "fullscreen",
  alertsMuted: false,
  showSingleSource: true,
  technical: false,
  favorites: ["gear.large", "rpm.bar", "shift.lights", "delta.number", "map.simple"],
  recent: [],
  autoRecord: false,
  librarySyncSource: "",
  retentionDays: 0,
  engine: {
    slipDeadZoneMs: 3,
    wheelspinThreshold: 0.15,
    lockupThreshold: -0.2,
    fuelWindow: 3,
    excludeInvalidLaps: true,
    gSmoothing: "medium",
    referenceMode: "best",
    defaultSectors: [1 / 3, 2 / 3],
    heartbeatIntervalMs: 5000,
    autoReconnect: true,
    engineerEnabled: false,
    engineerLevel: "normal",
  },
  game: "gt7",
  gameAuto: true,
  gameConn: { f1Port: 20777, forzaPort: 5300, acIp: "" },
  editor: { grid: true, snap: true, gridSize: 8 },
  shortcuts: {
    screens: ["1", "2", "3", "4"],
    next: "ArrowRight",
    prev: "ArrowLeft",
    overlayToggle: "Ctrl+Shift+O",
    overlayEdit: "Ctrl+Shift+E",
  },
  remote: { name: "", beep: false, followScreen: true },
  engineerDesk: { screen: 0, analysis: true },
  driverColors: [
    "#ff453a",
    "#3d8bff",
    "#ffb020",
    "#2fd46b",
    "#bf7bff",
    "#2fd8d0",
    "#ff7ac8",
    "#e8e8e8",
  ],
  trackLayout: DEFAULT_TRACK_LAYOUT,
  trackBench: [],
  studyChart: true,
  overlay: {
    enabled: false,
    screen: -1,
    bgOpacity: 1,
    gameOpacity: 0.55,
    phone: false,
    phoneKey: "",
  },
  pitwall: { windows: [], reopen: true },
  pitLosses: [],
  pitLossManual: [],
  floatPos: {},
  voice: { output: "app", volume: 0.9, lang: "pt-BR", max: { enabled: false, comments: true } },
  notify: {
    enabled: true,
    kinds: {
      engineerMessage: true,
      engineers: true,
      driverLink: true,
      sessionEnded: true,
      bestLap: true,
      connectionLost: true,
    },
  },
};

export const FUEL_WINDOW_LAPS = { min: 1, max: 20 };
export const MAX_RETENTION_DAYS = 3650;

export function isPhoneKey(key: string): boolean {
  return /^[A-Za-z0-9]{16,64}$/.test(key);
}

/** What `overlay_start` takes: the phone's key only while phones are let in and the key is sound. */
export function overlayStartParams({ phone, phoneKey }: Settings["overlay"]): { lanKey?: string } {
  return phone && isPhoneKey(phoneKey) ? { lanKey: phoneKey } : {};
}

/** The colour of the lap or driver at `index` in a comparison. */
export function driverColor(chosen: readonly string[], index: number): string {
  const defaults = DEFAULT_SETTINGS.driverColors;
  const color = chosen[index] ?? "";
  return /^#[0-9a-f]{6}$/i.test(color) ? color : (defaults[index % defaults.length] ?? "");
}
