/**
 * Sends the driver's queued ranking laps while a signed-in account has opted in, finishes a
 * revocation that could not reach the service, and follows consent changes made elsewhere. One
 * step at a time; each schedules the next.
 */
import { isRecord } from "@/base/json";
import { request } from "@/bridge/bridge";
import type { RankingPair } from "@/bridge/methods/online";
import { codeOf, type OnlineClient } from "./client";
import {
  hasNativeSide,
  localSignOut,
  onlineClient,
  readConsent,
  readUser,
  updateAccount,
  useAccount,
  type Account,
} from "./account";

export const IDLE_MS = 15_000;
const RECORDS_PER_UPLOAD = 50;
const MAX_BACKOFF_MS = 60_000;

/** 4, 8, 16, 32 and then 60 s after one to five and more failures in a row. */
export const backoffMs = (failures: number) =>
  Math.min(MAX_BACKOFF_MS, 2_000 * 2 ** Math.min(failures, 5));

export interface LoopTimers {
  /** Returns how to cancel. */
  after(ms: number, run: () => void): () => void;
  /** Calls `run` whenever the system says the network is back; returns how to stop. */
  onNetworkBack(run: () => void): () => void;
}

const realTimers: LoopTimers = {
  after(ms, run) {
    const timer = setTimeout(run, ms);
    return () => clearTimeout(timer);
  },
  onNetworkBack(run) {
    window.addEventListener("online", run);
    return () => window.removeEventListener("online", run);
  },
};

const keyOf = (account: Account | null) =>
  account
    ? `${account.id}|${account.lapRankingGeneration}|${account.lapRankingEnabled}|${account.rankingRevocationPending}`
    : "";

function acceptedPairs(reply: unknown): RankingPair[] {
  const accepted = isRecord(reply) && Array.isArray(reply.accepted) ? reply.accepted : [];
  return accepted.filter(
    (pair): pair is RankingPair =>
      isRecord(pair) && typeof pair.sourceSessionId === "string" && typeof pair.lapId === "string",
  );
}

/** One loop for one state of one account. */
function runLoop(account: Account, timers: LoopTimers): () => void {
  const found = onlineClient();
  if (!found) {
    return () => undefined;
  }
  const client: OnlineClient = found;
  const key = keyOf(account);
  const driverId = account.id;
  let stopped = false;
  let cancel: () => void = () => undefined;
  let failures = 0;
  let stepping = false;
  const isCurrent = () =>
    !stopped && onlineClient() === client && keyOf(useAccount.getState().account) === key;

  const schedule = (ms: number) => {
    if (isCurrent()) {
      cancel = timers.after(ms, () => void step());
    }
  };

  async function reconcile(generation: number, enabled: boolean): Promise<boolean> {
    const { applied } = await request("ranking_reconcile_local_consent", {
      driverId,
      expectedGeneration: account.lapRankingGeneration,
      expectedEnabled: account.lapRankingEnabled,
      expectedPendingRevocation: account.rankingRevocationPending,
      generation,
      enabled,
    });
    return applied;
  }

  /** Whether the step is over: the service's consent differs from the account's. */
  async function followConsent(): Promise<boolean> {
    const user = readUser(await client.call("account.me"));
    if (
      !isCurrent() ||
      (user.lapRankingGeneration === account.lapRankingGeneration &&
        user.lapRankingEnabled === account.lapRankingEnabled)
    ) {
      return !isCurrent();
    }
    if (!(await reconcile(user.lapRankingGeneration, user.lapRankingEnabled))) {
      schedule(0);
      return true;
    }
    updateAccount(driverId, { ...user, rankingRevocationPending: false });
    schedule(IDLE_MS);
    return true;
  }

  async function finishRevocation(): Promise<boolean> {
    const generation = await request("ranking_revocation_generation", { driverId });
    if (generation === null || !isCurrent()) {
      return !isCurrent();
    }
    const consent = readConsent(
      await client.call("ranking.setConsent", { enabled: false, expectedGeneration: generation }),
    );
    const { applied } = await request("ranking_reconcile_local_consent", {
      driverId,
      expectedGeneration: generation,
      expectedEnabled: false,
      expectedPendingRevocation: true,
      generation: consent.generation,
      enabled: consent.enabled,
    });
    failures = 0;
    if (!applied) {
      schedule(0);
      return true;
    }
    updateAccount(driverId, {
      lapRankingEnabled: consent.enabled,
      lapRankingGeneration: consent.generation,
      rankingRevocationPending: false,
    });
    schedule(IDLE_MS);
    return true;
  }

  async function upload(): Promise<void> {
    const { lapRankingGeneration: generation } = account;
    const records = await request("ranking_pending", {
      driverId,
      generation,
      limit: RECORDS_PER_UPLOAD,
    });
    if (records.length > 0 && isCurrent()) {
      const accepted = acceptedPairs(await client.call("ranking.submit", { records }));
      await request("ranking_ack_many", { driverId, generation, pairs: accepted });
    }
  }

  async function step(): Promise<void> {
    if (!isCurrent() || stepping) {
      return;
    }
    stepping = true;
    try {
      await stepOnce();
    } finally {
      stepping = false;
    }
  }

  async function stepOnce(): Promise<void> {
    if (!hasNativeSide()) {
      schedule(IDLE_MS);
      return;
    }
    try {
      if (account.rankingRevocationPending && (await finishRevocation())) {
        return;
      }
      if (await followConsent()) {
        return;
      }
      if (account.lapRankingEnabled && account.lapRankingGeneration >= 1) {
        await upload();
      }
      failures = 0;
      schedule(IDLE_MS);
    } catch (error) {
      if (!isCurrent()) {
        return;
      }
      const code = codeOf(error);
      if (code === "unauthorized") {
        await localSignOut();
        useAccount.setState({ error: "unauthorized" });
        return;
      }
      if (code === "consentRequired") {
        await followConsent().catch(() => false);
      }
      failures += 1;
      cancel();
      schedule(backoffMs(failures));
    }
  }

  const stopListening = timers.onNetworkBack(() => {
    cancel();
    void step();
  });
  void step();
  return () => {
    stopped = true;
    cancel();
    stopListening();
  };
}

/** Runs in the main window for the life of the page; returns how to stop. */
export function startRankingLoop(timers: LoopTimers = realTimers): () => void {
  let key = "";
  let stopLoop: () => void = () => undefined;
  const follow = (account: Account | null) => {
    if (keyOf(account) === key) {
      return;
    }
    key = keyOf(account);
    stopLoop();
    stopLoop = account ? runLoop(account, timers) : () => undefined;
  };
  follow(useAccount.getState().account);
  const unsubscribe = useAccount.subscribe(({ account }) => follow(account));
  return () => {
    unsubscribe();
    stopLoop();
  };
}
