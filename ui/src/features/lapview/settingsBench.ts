import { setSettings, useSettings } from "@/settings/store";
import { benchOfSettings, type BenchPanel } from "./bench";

/** The user's bench as the lap view shows it. */
export function useBench(): BenchPanel[] {
  const bench = useSettings((settings) => settings.trackBench);
  const layout = useSettings((settings) => settings.trackLayout);
  return benchOfSettings(bench, layout);
}

export function saveBench(panels: readonly BenchPanel[]): void {
  setSettings({ trackBench: panels });
}

export function patchStudyChart(shown: boolean): void {
  setSettings({ studyChart: shown });
}
