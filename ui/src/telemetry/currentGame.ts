import { createStore } from "zustand/vanilla";
import { gameById, type Game } from "./games";

/** The game whose dashboards are loaded. Texts take its name, formats its fuel unit. */
export const currentGameStore = createStore<Game>(() => gameById("gt7"));

export const currentGame = currentGameStore.getState;

export function setCurrentGame(gameId: string): void {
  currentGameStore.setState(gameById(gameId), true);
}
