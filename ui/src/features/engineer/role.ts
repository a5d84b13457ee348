/**
 * Every window follows the link's role itself, so that no window saves the wrong person's dashboards:
 * on each change of role its writes stay blocked until the dashboards that now apply are in the store.
 */
import { create } from "zustand";
import { sessionStore } from "@/base/webStorage";
import { onEvent } from "@/bridge/events";
import { request } from "@/bridge/bridge";
import type { RemoteStatus } from "@/bridge/methods/remote";
import { loadDocument } from "@/dashboard/document/loading";
import { flushSaves } from "@/dashboard/document/saving";
import { showDocument, useDocument } from "@/dashboard/document/store";
import { setSettings, useSettings } from "@/settings/store";
import { isFollowing, useFollowing } from "@/state/following";
import { dashboardScreen, setScreen } from "@/state/navigation";
import { isGameId, type GameId } from "@/telemetry/games";

export interface DriverShown {
  game: GameId | null;
  screen: number | null;
}

export interface RemoteRole {
  status: RemoteStatus;
  driver: DriverShown;
}

export const useRemoteRole = create<RemoteRole>(() => ({
  status: { role: "off" },
  driver: { game: null, screen: null },
}));

/** How the link to the followed driver stands; null while not following. */
export function useLinkState(): string | null {
  return useRemoteRole(({ status }) => (status.role === "engineer" ? status.state : null));
}

const OWN_GAME_KEY = "kelvra7.remote.ownGame";
const RETRY_MS = 2000;

let ownGame: GameId | null = null;

/** The user's own game, kept while following so that leaving can bring it back. */
export function rememberOwnGame(game: GameId | null): void {
  ownGame = game;
  // Without session storage the game is remembered for this page load only.
  if (game) {
    sessionStore.set(OWN_GAME_KEY, game);
  } else {
    sessionStore.remove(OWN_GAME_KEY);
  }
}

function rememberedOwnGame(): GameId | null {
  const stored = ownGame ?? sessionStore.get(OWN_GAME_KEY);
  return isGameId(stored) ? stored : null;
}

/** Grows with every change of role, so that a step begun for an earlier role changes nothing. */
let epoch = 0;
let steps: Promise<void> = Promise.resolve();

function inTurn(step: () => Promise<void>): Promise<void> {
  steps = steps.then(step).catch(() => undefined);
  return steps;
}

const isEngineer = (status: RemoteStatus) => status.role === "engineer";

async function followDriverGame(game: GameId, since: number): Promise<void> {
  const { driverDocLoaded } = useFollowing.getState();
  const shown = useDocument.getState();
  if (since !== epoch || (driverDocLoaded && shown.doc && shown.game === game)) {
    return;
  }
  if (driverDocLoaded && shown.dirty) {
    await flushSaves().catch(() => undefined);
  }
  const { doc } = await loadDocument(game);
  if (since !== epoch || !isFollowing()) {
    return;
  }
  if (useFollowing.getState().driverDocLoaded) {
    await flushSaves().catch(() => undefined);
  }
  showDocument(doc, game);
  useFollowing.setState({ driverDocLoaded: true });
}

async function leaveFollowing(since: number): Promise<void> {
  const game = rememberedOwnGame() ?? useSettings.getState().game;
  rememberOwnGame(null);
  // Until the own dashboards are in the store, the driver's stay there and must not reach the own file.
  while (since === epoch) {
    try {
      const { doc, fresh } = await loadDocument(game);
      if (since !== epoch) {
        return;
      }
      showDocument(doc, game, { unsaved: fresh });
      useFollowing.setState({ ownDocPending: false });
      if (useSettings.getState().game !== game) {
        setSettings({ game });
      }
      setScreen(dashboardScreen(useSettings.getState().lastScreen));
      return;
    } catch {
      await new Promise((resume) => setTimeout(resume, RETRY_MS));
    }
  }
}

/** Shows what the driver shows. Outside following only the driver's state is kept. */
export function applyDriverState(game: unknown, screen: unknown): void {
  const driver: DriverShown = {
    game: isGameId(game) ? game : null,
    screen: typeof screen === "number" && Number.isInteger(screen) ? screen : null,
  };
  useRemoteRole.setState({ driver });
  if (!isEngineer(useRemoteRole.getState().status)) {
    return;
  }
  const { driverDocLoaded } = useFollowing.getState();
  if (driver.game && (!driverDocLoaded || driver.game !== useDocument.getState().game)) {
    const [wanted, since] = [driver.game, epoch];
    void inTurn(() => followDriverGame(wanted, since));
  }
  if (
    driver.screen !== null &&
    driver.screen >= 0 &&
    driver.screen <= 3 &&
    useSettings.getState().remote.followScreen
  ) {
    setScreen(driver.screen);
  }
}

/** Takes a status of the link; answers the one it replaces. */
export function applyRemoteStatus(status: RemoteStatus): RemoteStatus {
  const before = useRemoteRole.getState().status;
  useRemoteRole.setState({ status });
  const [was, is] = [isEngineer(before), isEngineer(status)];
  useFollowing.setState({ driverName: status.role === "engineer" ? status.driver || null : null });
  if (is && !was) {
    epoch += 1;
    useFollowing.setState({ following: true, driverDocLoaded: false, ownDocPending: false });
    const { driver } = useRemoteRole.getState();
    if (driver.game) {
      applyDriverState(driver.game, driver.screen);
    }
  } else if (was && !is) {
    epoch += 1;
    const since = epoch;
    useFollowing.setState({ following: false, driverDocLoaded: false, ownDocPending: true });
    useRemoteRole.setState({ driver: { game: null, screen: null } });
    void inTurn(() => leaveFollowing(since));
  }
  return before;
}

function isStatus(reply: unknown): reply is RemoteStatus {
  return typeof reply === "object" && reply !== null && "role" in reply;
}

/** Asks the link for its status, and takes it like a `remote` event. Failures are left to the next. */
export async function refreshRemoteStatus(): Promise<void> {
  const reply: unknown = await request("remote_status").catch(() => null);
  if (isStatus(reply)) {
    applyRemoteStatus(reply);
  }
}

/** Every window: follow the role and the driver's game. Returns how to stop. */
export function followRemoteRole(): () => void {
  const stops = [
    onEvent("remote", (status) => isStatus(status) && applyRemoteStatus(status)),
    onEvent("driverState", (state) => applyDriverState(state?.game, state?.screen)),
  ];
  return () => stops.forEach((stop) => stop());
}
