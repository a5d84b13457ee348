import { lazy, type ComponentType } from "react";
import type { Page } from "@/state/navigation";
import { DashboardPage } from "./DashboardPage";

const loaders: (() => Promise<unknown>)[] = [];

/** A page in a script of its own, which start-up does not wait for. */
function onDemand<Name extends string>(
  load: () => Promise<Record<NoInfer<Name>, ComponentType>>,
  name: Name,
): ComponentType {
  loaders.push(load);
  return lazy<ComponentType>(async () => ({ default: (await load())[name] }));
}

export const PAGE_VIEWS: Record<Page, ComponentType> = {
  dashboard: DashboardPage,
  editor: onDemand(() => import("@/dashboard/editor/EditorPage"), "EditorPage"),
  sessions: onDemand(() => import("@/features/sessions/SessionsPage"), "SessionsPage"),
  analysis: onDemand(() => import("@/features/analysis/AnalysisPage"), "AnalysisPage"),
  tools: onDemand(() => import("@/features/tools/ToolsPage"), "ToolsPage"),
  tracks: onDemand(() => import("@/features/tracks/TracksPage"), "TracksPage"),
  online: onDemand(() => import("@/features/online/OnlinePage"), "OnlinePage"),
  settings: onDemand(() => import("@/features/settings/SettingsPage"), "SettingsPage"),
  engineer: onDemand(() => import("@/features/engineer/EngineerPage"), "EngineerPage"),
  inspector: onDemand(() => import("@/features/inspector/InspectorPage"), "InspectorPage"),
};

export function preloadPages(): void {
  void Promise.allSettled(loaders.map((load) => load()));
}
