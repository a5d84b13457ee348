import { useMemo } from "react";
import { setSettings, useSettings } from "@/settings/store";
import { benchOfSettings, type BenchPanel } from "./bench";

/** The user's bench as the lap view shows it; the same list until the settings change. */
export function useBench(): BenchPanel[] {
  const bench = useSettings((settings) => settings.trackBench);
  const layout = useSettings((settings) => settings.trackLayout);
  return useMemo(() => benchOfSettings(bench, layout), [bench, layout]);
}

export function saveBench(panels: readonly BenchPanel[]): void {
  setSettings({ trackBench: panels });
}

export function patchStudyChart(shown: boolean): void {
  setSettings({ studyChart: shown });
}
