import { useEffect, useState } from "react";
import { create } from "zustand";
import { defaultStrategyInputs, type StrategyInputs } from "./strategy";

interface Draft {
  game: string;
  inputs: StrategyInputs;
}

/** One game's form at a time: a change of game starts afresh. Nothing of it is stored. */
const drafts = create<{ draft: Draft | null }>(() => ({ draft: null }));

export type ChangeInputs = (changes: Partial<StrategyInputs>) => void;

/**
 * The planner's inputs. Kept for `game` while the page is left for another and come back to,
 * where one is given; else they live as long as the planner.
 */
export function useStrategyInputs(game: string | undefined): [StrategyInputs, ChangeInputs] {
  const [own, setOwn] = useState(defaultStrategyInputs);
  const kept = drafts(({ draft }) => (draft && draft.game === game ? draft.inputs : null));
  useEffect(() => {
    if (game !== undefined && drafts.getState().draft?.game !== game) {
      drafts.setState({ draft: null });
    }
  }, [game]);
  if (game === undefined) {
    return [own, (changes) => setOwn((current) => ({ ...current, ...changes }))];
  }
  const change: ChangeInputs = (changes) =>
    drafts.setState(({ draft }) => {
      const current = draft?.game === game ? draft.inputs : defaultStrategyInputs();
      return { draft: { game, inputs: { ...current, ...changes } } };
    });
  return [kept ?? own, change];
}
