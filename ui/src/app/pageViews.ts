import { lazy, type ComponentType } from "react";
import type { Page } from "@/state/navigation";
import { DashboardPage } from "./DashboardPage";

const loaders: (() => Promise<unknown>)[] = [];

/** A page in a script of its own, which start-up does not wait for. */
function onDemand(load: () => Promise<ComponentType>): ComponentType {
  loaders.push(load);
  return lazy(async () => ({ default: await load() }));
}

export const PAGE_VIEWS: Partial<Record<Page, ComponentType>> = {
  dashboard: DashboardPage,
  settings: onDemand(async () => (await import("@/features/settings/SettingsPage")).SettingsPage),
  inspector: onDemand(
    async () => (await import("@/features/inspector/InspectorPage")).InspectorPage,
  ),
};

export function preloadPages(): void {
  void Promise.allSettled(loaders.map((load) => load()));
}
