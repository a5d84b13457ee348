import type { FuelUnit, GameId } from "@/bridge/native.generated";
import type { ChannelDef, Provenance } from "./registry";
import generated from "./registry.json";

export type { FuelUnit, GameId };

export interface Transport {
  kind: "gt7Heartbeat" | "udpListen" | "udpRequest" | "sharedMemory";
  port?: number;
  configurable?: boolean;
}

export interface Game {
  id: GameId;
  name: string;
  short: string;
  publisher: string;
  platforms: readonly string[];
  /** What to switch on in the game. */
  setupEn: string;
  setupPt: string;
  transport: Transport;
  /** Every channel the game provides. */
  channels: ReadonlySet<string>;
  /** The channels that the game itself sends; the rest are derived or come from the system. */
  direct: ReadonlySet<string>;
}

export interface GameCapabilities {
  /** The game has GT7's packet variants, so a channel may need a richer packet. */
  packets: boolean;
  unavailableList: boolean;
  /** The car-setup sheet that the setup tools offer. */
  setup: "gt7" | "f1" | "forza" | "fh" | "none";
  simRaceTemplate: boolean;
  /** The game sends the other cars. */
  tower: boolean;
  boards: boolean;
}

export const GAMES: readonly Game[] = generated.games.map((game) => ({
  ...game,
  id: game.id as GameId,
  transport: game.transport as Transport,
  channels: new Set(game.channels),
  direct: new Set(game.direct),
}));

const SIM: GameCapabilities = {
  packets: false,
  unavailableList: false,
  setup: "none",
  simRaceTemplate: true,
  tower: false,
  boards: true,
};

const CAPABILITIES: Record<GameId, GameCapabilities> = {
  gt7: { ...SIM, packets: true, unavailableList: true, setup: "gt7", simRaceTemplate: false },
  f1: { ...SIM, setup: "f1", tower: true },
  forza: { ...SIM, setup: "forza" },
  fh: { ...SIM, setup: "fh", boards: false },
  ac: SIM,
  acc: SIM,
  acevo: SIM,
  ams2: { ...SIM, tower: true },
  lmu: { ...SIM, tower: true },
  iracing: { ...SIM, tower: true },
};

const FUEL_UNITS: Partial<Record<GameId, FuelUnit>> = { f1: "kg", forza: "%", fh: "%" };

const gamesById = Object.fromEntries(GAMES.map((game) => [game.id, game])) as Record<GameId, Game>;

export function isGameId(value: unknown): value is GameId {
  return typeof value === "string" && Object.hasOwn(gamesById, value);
}

/** An unknown id counts as GT7, here and in every function that takes a game's id as text. */
export function gameById(id: string | null | undefined): Game {
  return gamesById[isGameId(id) ? id : "gt7"];
}

export function capabilitiesOf(gameId: string): GameCapabilities {
  return CAPABILITIES[gameById(gameId).id];
}

export function fuelUnitOf(gameId: string): FuelUnit {
  return FUEL_UNITS[gameById(gameId).id] ?? "L";
}

export function gameProvides(gameId: string, channelId: string): boolean {
  return gameById(gameId).channels.has(channelId);
}

/** The catalogue's provenance is GT7's; another game may send what has to be derived there. */
export function provenanceInGame(channel: ChannelDef, gameId: string): Provenance {
  const game = gameById(gameId);
  const sent = game.id !== "gt7" && channel.provenance !== "SYSTEM" && game.direct.has(channel.id);
  return sent ? "DIRECT" : channel.provenance;
}
