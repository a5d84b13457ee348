// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { localSignOut, setRankingConsent, setServiceAddress, signIn, useAccount } from "./account";
import { IDLE_MS, startRankingLoop, type LoopTimers } from "./rankingLoop";
import { ServiceError, startFakeService, type FakeService } from "./testing/fakeService";
import { fakeRankingSide, queuedLaps } from "./testing/nativeRanking";

/** The loop's clock: nothing runs until the test says so. */
function manualTimers() {
  const waiting: { ms: number; run: () => void }[] = [];
  let networkBack: () => void = () => undefined;
  const timers: LoopTimers = {
    after(ms, run) {
      const entry = { ms, run };
      waiting.push(entry);
      return () => waiting.splice(waiting.indexOf(entry) >>> 0, 1);
    },
    onNetworkBack(run) {
      networkBack = run;
      return () => undefined;
    },
  };
  return {
    timers,
    /** Waits for the step under way to schedule the next, and gives its delay. */
    async next(): Promise<number> {
      await expect.poll(() => waiting.length).toBeGreaterThan(0);
      return waiting.at(-1)!.ms;
    },
    async runNext(): Promise<number> {
      const ms = await this.next();
      waiting.pop()!.run();
      return ms;
    },
    networkBack: () => networkBack(),
  };
}

let service: FakeService;
let stop: () => void = () => undefined;
beforeEach(async () => {
  service = await startFakeService();
  setServiceAddress(service.address);
});
afterEach(async () => {
  stop();
  await localSignOut();
  await service.close();
});

const submitted = () =>
  service.calls
    .filter((call) => call.method === "ranking.submit")
    .map((call) => (call.params.records as unknown[]).length);

async function optedIn(laps: number) {
  Object.assign(service.user, { lapRankingEnabled: true, lapRankingGeneration: 1 });
  const native = fakeRankingSide(queuedLaps(laps));
  await signIn("ana", "correct horse");
  return native;
}

describe("ranking upload loop", () => {
  it("sends 120 queued laps as 50, 50 and 20", async () => {
    const native = await optedIn(120);
    const clock = manualTimers();
    stop = startRankingLoop(clock.timers);
    expect(await clock.runNext()).toBe(IDLE_MS);
    expect(await clock.runNext()).toBe(IDLE_MS);
    expect(await clock.next()).toBe(IDLE_MS);
    expect(submitted()).toEqual([50, 50, 20]);
    expect(native.queue).toHaveLength(0);
  });

  it("backs off 4, 8, 16, 32 and 60 s while the service fails, and resets on success", async () => {
    await optedIn(3);
    let failing = true;
    const submit = service.handlers["ranking.submit"]!;
    service.handlers["ranking.submit"] = (params, call) => {
      if (failing) {
        throw new ServiceError("busy");
      }
      return submit(params, call);
    };
    const clock = manualTimers();
    stop = startRankingLoop(clock.timers);
    const delays = [];
    for (let i = 0; i < 6; i += 1) {
      delays.push(await clock.runNext());
    }
    expect(delays).toEqual([4_000, 8_000, 16_000, 32_000, 60_000, 60_000]);
    failing = false;
    expect(await clock.next()).toBe(IDLE_MS);
    expect(submitted()).toEqual([3, 3, 3, 3, 3, 3, 3]);
  });

  it("keeps an offline revocation pending, uploads nothing, and completes it later", async () => {
    const native = await optedIn(5);
    service.setOffline(true);
    await setRankingConsent(false);
    expect(useAccount.getState().account).toMatchObject({
      lapRankingEnabled: false,
      rankingRevocationPending: true,
    });
    expect(useAccount.getState().error).toBe("unavailable");
    expect(native.consent).toMatchObject({ enabled: false, pending: true });

    const clock = manualTimers();
    stop = startRankingLoop(clock.timers);
    expect(await clock.runNext()).toBe(4_000);
    expect(await clock.next()).toBe(8_000);
    expect(native.sent("ranking_pending")).toEqual([]);
    expect(submitted()).toEqual([]);

    service.setOffline(false);
    clock.networkBack();
    await expect.poll(() => useAccount.getState().account?.rankingRevocationPending).toBe(false);
    const revoke = service.calls.filter((call) => call.method === "ranking.setConsent").at(-1);
    expect(revoke?.params).toEqual({ enabled: false, expectedGeneration: 1 });
    expect(useAccount.getState().account).toMatchObject({
      lapRankingEnabled: false,
      lapRankingGeneration: 2,
    });
    expect(native.consent).toMatchObject({ enabled: false, generation: 2, pending: false });
    expect(submitted()).toEqual([]);
    expect(native.queue).toHaveLength(5);
  });

  it("stops with a sign-out when the session ended", async () => {
    await optedIn(1);
    service.handlers["ranking.submit"] = () => {
      throw new ServiceError("unauthorized");
    };
    const clock = manualTimers();
    stop = startRankingLoop(clock.timers);
    await expect.poll(() => useAccount.getState().account).toBeNull();
    expect(useAccount.getState().error).toBe("unauthorized");
  });
});
