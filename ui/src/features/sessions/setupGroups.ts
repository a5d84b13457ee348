/** The setups a session was driven with, one group per distinct setup. */
import type { LapSummary, SetupItem } from "@/telemetry/records";

export interface SetupGroup {
  /** "A", "B", … */
  letter: string;
  laps: number[];
  setup: readonly SetupItem[];
  /** Keys whose value differs from the group before, or that it lacked. */
  changed: ReadonlySet<string>;
  best: number | null;
  mean: number | null;
}

const signature = (setup: readonly SetupItem[]) =>
  setup.map(({ key, value }) => `${key}=${value}`).join("|");

export function groupLetter(index: number): string {
  return String.fromCharCode(65 + (index % 26));
}

export function setupGroups(laps: readonly LapSummary[]): SetupGroup[] {
  const groups: (SetupGroup & { times: number[] })[] = [];
  const bySignature = new Map<string, (typeof groups)[number]>();
  for (const lap of laps) {
    if (!lap.setup) {
      continue;
    }
    const key = signature(lap.setup);
    let group = bySignature.get(key);
    if (!group) {
      const previous = groups.at(-1);
      const before = new Map(previous?.setup.map((item) => [item.key, item.value]));
      const changed = new Set(
        previous
          ? lap.setup.filter((item) => before.get(item.key) !== item.value).map((item) => item.key)
          : [],
      );
      group = {
        letter: groupLetter(groups.length),
        laps: [],
        setup: lap.setup,
        changed,
        best: null,
        mean: null,
        times: [],
      };
      groups.push(group);
      bySignature.set(key, group);
    }
    group.laps.push(lap.number);
    if (lap.valid && lap.timeMs > 0) {
      group.times.push(lap.timeMs);
    }
  }
  return groups.map(({ times, ...group }) => ({
    ...group,
    best: times.length ? Math.min(...times) : null,
    mean: times.length ? times.reduce((sum, time) => sum + time, 0) / times.length : null,
  }));
}

/** Every key in the order it first appears. */
export function setupKeys(groups: readonly SetupGroup[]): string[] {
  const keys = new Set<string>();
  for (const group of groups) {
    for (const item of group.setup) {
      keys.add(item.key);
    }
  }
  return [...keys];
}
