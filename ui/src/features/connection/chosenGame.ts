/** While no source runs the engine is on the game chosen in the settings, so it hears every choice. */
import { engineCommand } from "@/bridge/bridge";
import { useSettings } from "@/settings/store";
import type { GameId } from "@/telemetry/games";

export function tellChosenGame(game: GameId): Promise<boolean> {
  return engineCommand({ type: "chooseGame", game });
}

/** Returns how to stop. The choice made so far is told at once, in case it changed meanwhile. */
export function followChosenGame(): () => void {
  void tellChosenGame(useSettings.getState().game);
  return useSettings.subscribe(({ game }, before) => {
    if (game !== before.game) {
      void tellChosenGame(game);
    }
  });
}
