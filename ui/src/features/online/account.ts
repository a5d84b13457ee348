/**
 * The signed-in account of this window, its teams and the actions on them. Every action goes
 * through one runner: one at a time, `busy` meanwhile, its failure as a code in `error`.
 */
import { create } from "zustand";
import { isRecord } from "@/base/json";
import { currentBridge, request } from "@/bridge/bridge";
import "@/bridge/methods/online";
import { buildSettings } from "@/buildSettings";
import { setBoardsService } from "@/features/boards/store";
import { addressOfOrigin, codeOf, isUser, OnlineClient, OnlineError, userOf } from "./client";
import type { OnlineUser } from "./client";

export type TeamRole = "owner" | "coach" | "driver";

export interface Team {
  id: number;
  name: string;
  role: TeamRole;
}

export interface Account extends OnlineUser {
  rankingRevocationPending: boolean;
}

export interface AccountState {
  account: Account | null;
  teams: Team[];
  selectedTeamId: number | null;
  busy: boolean;
  error: string | null;
}

const EMPTY: AccountState = {
  account: null,
  teams: [],
  selectedTeamId: null,
  busy: false,
  error: null,
};

export const useAccount = create<AccountState>(() => ({ ...EMPTY }));

let address = addressOfOrigin(buildSettings.onlineService);
let client = makeClient();
/** Counts local sign-outs: an action that began before the last one has nothing left to say. */
let signOuts = 0;

function makeClient(): OnlineClient | null {
  try {
    return address ? new OnlineClient(address) : null;
  } catch {
    return null;
  }
}

/** The community braking boards go through the client while there is one. */
export function connectBoards(): void {
  const online = client;
  setBoardsService(
    online && {
      signedIn: () => online.signedIn && useAccount.getState().account !== null,
      publicList: async () => {
        const reply = await online.call("boards.publicList", {});
        return isRecord(reply) ? reply : {};
      },
      submit: (batch) => online.call("boards.submit", batch),
    },
  );
}

/** Null when this build has no online service: then nothing is ever sent. */
export function onlineClient(): OnlineClient | null {
  return client;
}

export const hasOnlineService = () => client !== null;

/** For tests: another service address, or none, with everything signed out. */
export function setServiceAddress(next: string | null): void {
  address = next;
  signOuts += 1;
  client = makeClient();
  connectBoards();
  useAccount.setState({ ...EMPTY });
}

/** The ranking calls go to the native side only when there is one. */
export const hasNativeSide = () => currentBridge().kind !== "none";

function readTeams(list: unknown): Team[] {
  const roles: readonly string[] = ["owner", "coach", "driver"];
  return (Array.isArray(list) ? list : []).filter(
    (team): team is Team =>
      isRecord(team) &&
      typeof team.id === "number" &&
      typeof team.name === "string" &&
      roles.includes(team.role as string),
  );
}

export function readUser(value: unknown): OnlineUser {
  if (!isUser(value)) {
    throw new OnlineError("unavailable");
  }
  return userOf(value);
}

export async function localSignOut(): Promise<void> {
  signOuts += 1;
  client?.forget();
  client = makeClient();
  connectBoards();
  useAccount.setState({ ...EMPTY });
  if (hasNativeSide()) {
    await request("ranking_pause_all").catch(() => undefined);
  }
}

type Current = () => boolean;

async function run(action: (online: OnlineClient, isCurrent: Current) => Promise<void>) {
  const online = client;
  if (!online || useAccount.getState().busy) {
    return;
  }
  const started = signOuts;
  const isCurrent = () => started === signOuts;
  useAccount.setState({ busy: true, error: null });
  try {
    await action(online, isCurrent);
  } catch (error) {
    const code = codeOf(error);
    if (isCurrent() && code === "unauthorized") {
      await localSignOut();
      useAccount.setState({ error: "unauthorized" });
    } else if (isCurrent()) {
      useAccount.setState({ error: code });
    }
  } finally {
    if (isCurrent()) {
      useAccount.setState({ busy: false });
    }
  }
}

async function loadAccount(online: OnlineClient, isCurrent: Current): Promise<void> {
  const user = readUser(await online.call("account.me"));
  let account: Account = { ...user, rankingRevocationPending: false };
  if (hasNativeSide()) {
    await request("ranking_pause_all");
    if (await request("ranking_revocation_pending", { driverId: user.id })) {
      account = { ...user, lapRankingEnabled: false, rankingRevocationPending: true };
    } else {
      await request("ranking_set_local_consent", {
        driverId: user.id,
        generation: user.lapRankingGeneration,
        enabled: user.lapRankingEnabled,
        pendingServerRevocation: false,
      });
    }
  }
  if (isCurrent()) {
    useAccount.setState({ account });
  }
}

async function loadTeams(online: OnlineClient, isCurrent: Current, choose?: number) {
  const teams = readTeams(await online.call("team.list"));
  if (!isCurrent()) {
    return;
  }
  const { selectedTeamId } = useAccount.getState();
  const listed = [choose, selectedTeamId].find((id) => teams.some((team) => team.id === id));
  const selected = listed ?? teams[0]?.id ?? null;
  useAccount.setState({ teams, selectedTeamId: selected });
}

export const signIn = (username: string, password: string) =>
  run(async (online, isCurrent) => {
    await online.signIn(username, password);
    if (!isCurrent()) {
      return;
    }
    await loadAccount(online, isCurrent);
    await loadTeams(online, isCurrent);
  });

export async function signOut(): Promise<void> {
  const online = client;
  if (!online || useAccount.getState().busy) {
    return;
  }
  useAccount.setState({ busy: true });
  if (hasNativeSide()) {
    await request("ranking_pause_all").catch(() => undefined);
  }
  const failed = await online.call("account.logout").then(
    () => null,
    () => "logoutUnavailable",
  );
  await localSignOut();
  useAccount.setState({ error: failed });
}

export const refreshTeams = () => run((online, isCurrent) => loadTeams(online, isCurrent));

const idOf = (reply: unknown) =>
  isRecord(reply) && typeof reply.id === "number" ? reply.id : undefined;

export const createTeam = (name: string) =>
  run(async (online, isCurrent) => {
    const created = idOf(await online.call("team.create", { name }));
    await loadTeams(online, isCurrent, created);
  });

export const joinTeam = (code: string) =>
  run(async (online, isCurrent) => {
    const joined = idOf(await online.call("team.join", { code: code.trim() }));
    await loadTeams(online, isCurrent, joined);
  });

export function selectTeam(id: number): void {
  if (useAccount.getState().teams.some((team) => team.id === id)) {
    useAccount.setState({ selectedTeamId: id });
  }
}

export const clearError = () => useAccount.setState({ error: null });

/** Changes the account only when it is still the same user's. */
export function updateAccount(id: number, changes: Partial<Account>): void {
  const { account } = useAccount.getState();
  if (account?.id === id) {
    useAccount.setState({ account: { ...account, ...changes } });
  }
}

export function readConsent(reply: unknown): { enabled: boolean; generation: number } {
  if (
    !isRecord(reply) ||
    typeof reply.enabled !== "boolean" ||
    !Number.isInteger(reply.generation)
  ) {
    throw new OnlineError("unavailable");
  }
  return { enabled: reply.enabled, generation: reply.generation as number };
}

/** Revoking stops local sharing at once, before the service has heard of it. */
export const setRankingConsent = (enabled: boolean) =>
  run(async (online, isCurrent) => {
    const account = useAccount.getState().account;
    if (!account) {
      throw new OnlineError("unauthorized");
    }
    const { id: driverId, lapRankingGeneration: generation } = account;
    if (!enabled && hasNativeSide()) {
      await request("ranking_set_local_consent", {
        driverId,
        generation,
        enabled: false,
        pendingServerRevocation: true,
      });
      updateAccount(driverId, { lapRankingEnabled: false, rankingRevocationPending: true });
    }
    const params = enabled ? { enabled } : { enabled, expectedGeneration: generation };
    const consent = readConsent(await online.call("ranking.setConsent", params));
    if (hasNativeSide()) {
      if (enabled) {
        await request("ranking_set_local_consent", {
          driverId,
          generation: consent.generation,
          enabled: true,
          pendingServerRevocation: false,
        });
      } else {
        await request("ranking_ack_revocation", { driverId, generation: consent.generation });
      }
    }
    if (isCurrent()) {
      updateAccount(driverId, {
        lapRankingEnabled: consent.enabled,
        lapRankingGeneration: consent.generation,
        rankingRevocationPending: false,
      });
    }
  });
