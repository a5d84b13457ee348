import {
  use,
  type ComponentType,
  type FulfilledReactPromise,
  type PendingReactPromise,
  type RejectedReactPromise,
} from "react";
import type { Page } from "@/state/navigation";
import { DashboardPage } from "./DashboardPage";

/** A promise that tells `use` how it settled, so that one already settled renders at once. */
type Settling<Value> =
  PendingReactPromise<Value> | FulfilledReactPromise<Value> | RejectedReactPromise<Value>;

function settling<Value>(promise: Promise<Value>): Settling<Value> {
  const tracked: Settling<Value> = Object.assign(promise, { status: "pending" as const });
  promise.then(
    (value) => Object.assign(tracked, { status: "fulfilled", value }),
    (reason: unknown) => Object.assign(tracked, { status: "rejected", reason }),
  );
  return tracked;
}

function settled<Value>(value: Value): Settling<Value> {
  return Object.assign(Promise.resolve(value), { status: "fulfilled" as const, value });
}

/** A page's view, with the way to load its script before it is first opened. */
type PageView = ComponentType & { preload?: () => Promise<unknown> };

/**
 * A page in a script of its own, which start-up does not wait for. Once its script has loaded, the
 * page renders in the very commit that opens it: a page that suspended would show its empty
 * fallback, and React then holds the page back until that fallback has been up for 300 ms.
 */
export function onDemand<Name extends string>(
  load: () => Promise<Record<NoInfer<Name>, ComponentType>>,
  name: Name,
): PageView {
  let script: Settling<ComponentType> | undefined;
  function OnDemandPage() {
    script ??= settling(load().then((module) => module[name]));
    const View = use(script);
    return <View />;
  }
  OnDemandPage.displayName = name;
  // A preload that fails leaves the page to load its script when it opens.
  const preload = () =>
    load().then((module) => {
      script ??= settled(module[name]);
    });
  return Object.assign(OnDemandPage, { preload });
}

export const PAGE_VIEWS: Record<Page, PageView> = {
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
  void Promise.allSettled(Object.values(PAGE_VIEWS).map((view) => view.preload?.()));
}
