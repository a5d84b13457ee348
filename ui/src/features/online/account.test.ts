// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  joinTeam,
  localSignOut,
  onlineClient,
  setServiceAddress,
  signIn,
  signOut,
  useAccount,
} from "./account";
import { ServiceError, startFakeService, TOKEN, type FakeService } from "./testing/fakeService";
import { fakeRankingSide } from "./testing/nativeRanking";

let service: FakeService;
beforeEach(async () => {
  service = await startFakeService();
  setServiceAddress(service.address);
});
afterEach(async () => {
  await localSignOut();
  await service.close();
});

const everythingStored = () =>
  [localStorage, sessionStorage]
    .flatMap((storage) => Object.keys(storage).map((key) => `${key}=${storage.getItem(key)}`))
    .join("\n") + document.cookie;

describe("online account", () => {
  it("signs in without leaving the token anywhere, and a reload signs out", async () => {
    const native = fakeRankingSide();
    await signIn("ana", "correct horse");
    const state = useAccount.getState();
    expect(state.account).toMatchObject({ id: 41, name: "Ana Souza Lima" });
    expect(state.teams).toEqual([{ id: 7, name: "Apex Lab", role: "coach" }]);
    expect(state.selectedTeamId).toBe(7);
    expect(native.sent("ranking_pause_all")).toHaveLength(1);
    expect(native.consent).toMatchObject({ enabled: false, generation: 0 });
    expect(onlineClient()?.signedIn).toBe(true);
    expect(everythingStored()).not.toContain(TOKEN);
    expect(JSON.stringify(native.calls)).not.toContain(TOKEN);

    vi.resetModules();
    const reloaded = await import("./account");
    reloaded.setServiceAddress(service.address);
    expect(reloaded.useAccount.getState().account).toBeNull();
    expect(reloaded.onlineClient()?.signedIn).toBe(false);
  });

  it("signs out locally when any call finds the session ended", async () => {
    fakeRankingSide();
    await signIn("ana", "correct horse");
    service.handlers["team.join"] = () => {
      throw new ServiceError("unauthorized");
    };
    await joinTeam(" ".padEnd(64, "a"));
    expect(useAccount.getState()).toMatchObject({ account: null, error: "unauthorized" });
    expect(onlineClient()?.signedIn).toBe(false);
  });

  it("runs one action at a time, and a sign-out drops the one that waited", async () => {
    fakeRankingSide();
    let answer: () => void = () => undefined;
    const login = service.handlers["account.login"]!;
    service.handlers["account.login"] = (params, call) =>
      new Promise((resolve) => (answer = () => resolve(login(params, call))));
    const first = signIn("ana", "correct horse");
    await expect.poll(() => service.methods()).toContain("account.login");
    await signIn("ana", "correct horse");
    expect(service.methods().filter((method) => method === "account.login")).toHaveLength(1);
    await localSignOut();
    answer();
    await first;
    expect(useAccount.getState()).toMatchObject({ account: null, busy: false, error: null });
  });

  it("says when the service could not end the session, and signs out anyway", async () => {
    fakeRankingSide();
    await signIn("ana", "correct horse");
    service.setOffline(true);
    await signOut();
    expect(useAccount.getState()).toMatchObject({ account: null, error: "logoutUnavailable" });
  });

  it("reads wrong credentials as such", async () => {
    fakeRankingSide();
    await signIn("ana", "wrong");
    expect(useAccount.getState()).toMatchObject({ account: null, error: "invalidCredentials" });
  });
});
