/** Where the user is in this window. Nothing of it is saved. */
import { create } from "zustand";
import { clamp } from "@/base/numbers";
import type { LapPick } from "@/bridge/methods/laps";
import type { Page } from "./pages";

export type { Page };

/** The dashboard shows the first four screens; the two after them are the overlays'. */
export const DASHBOARD_SCREENS = 4;

export interface AnalysisTarget {
  tab: "lap" | "compare" | "multilap" | "report" | "progress" | "training";
  lap: LapPick | null;
  compare: { a: LapPick | null; b: LapPick | null } | null;
  sessionId: string | null;
  /** A place on a lap to open at, from 0 to 1. */
  focus: (LapPick & { fraction?: number }) | null;
}

export interface Navigation {
  page: Page;
  screen: number;
  /** The ids of the nodes selected in the editor. */
  selection: readonly string[];
  wizardOpen: boolean;
  tourStep: number | null;
  analysis: AnalysisTarget;
}

export const useNavigation = create<Navigation>(() => ({
  page: "dashboard",
  screen: 0,
  selection: [],
  wizardOpen: false,
  tourStep: null,
  analysis: { tab: "lap", lap: null, compare: null, sessionId: null, focus: null },
}));

export function setPage(page: Page): void {
  useNavigation.setState({ page, selection: [] });
}

export function setScreen(screen: number): void {
  useNavigation.setState({ screen, selection: [] });
}

/** The nearest screen that the dashboard can show. */
export function dashboardScreen(screen: number): number {
  return clamp(Math.trunc(screen), 0, DASHBOARD_SCREENS - 1);
}

export function openAnalysis(target: Partial<AnalysisTarget>): void {
  useNavigation.setState(({ analysis }) => ({ analysis: { ...analysis, focus: null, ...target } }));
  setPage("analysis");
}

export function openReport(sessionId: string): void {
  openAnalysis({ tab: "report", sessionId });
}
