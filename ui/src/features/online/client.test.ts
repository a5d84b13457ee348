import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { OnlineClient, serviceAddress, type OnlineError } from "./client";
import { ServiceError, startFakeService, TOKEN, type FakeService } from "./testing/fakeService";

let service: FakeService;
beforeEach(async () => {
  service = await startFakeService();
});
afterEach(() => service.close());

const codeOfCall = (promise: Promise<unknown>) =>
  promise.then(
    () => "(no error)",
    (error: OnlineError) => error.code,
  );

describe("online client", () => {
  it("signs in, then sends the token with every call and no cookie", async () => {
    const client = new OnlineClient(service.address);
    expect(await codeOfCall(client.call("account.me"))).toBe("unauthorized");
    const user = await client.signIn("ana", "correct horse");
    expect(user).toMatchObject({ id: 41, username: "ana", lapRankingGeneration: 0 });
    expect(await client.call("team.list")).toHaveLength(1);
    const [login, teams] = service.calls.filter((call) => call.method !== "account.me");
    expect(login?.authorization).toBeUndefined();
    expect(teams?.authorization).toBe(`Bearer ${TOKEN}`);
    expect(service.calls.every((call) => call.cookie === undefined)).toBe(true);
  });

  it("reads every failure as a code", async () => {
    const replies: [unknown, string][] = [
      [{ apiVersion: 2, data: 1 }, "version"],
      [{ apiVersion: 1 }, "version"],
      [{ error: { code: 5 } }, "unavailable"],
      [{ error: { code: "quota" } }, "quota"],
      [{ error: {} }, "unavailable"],
    ];
    for (const [reply, code] of replies) {
      const fetcher = async () => new Response(JSON.stringify(reply), { status: 200 });
      const client = new OnlineClient(service.address, { fetch: fetcher });
      expect(await codeOfCall(client.call("team.list")), JSON.stringify(reply)).toBe(code);
    }
    const text = async () => new Response("<html>", { status: 502 });
    expect(await codeOfCall(new OnlineClient(service.address, { fetch: text }).call("x"))).toBe(
      "unavailable",
    );
    service.setOffline(true);
    expect(await codeOfCall(new OnlineClient(service.address).call("team.list"))).toBe(
      "unavailable",
    );
  });

  it("forgets its token on unauthorized and gives up on a silent service", async () => {
    const client = new OnlineClient(service.address, { timeoutMs: 30 });
    await client.signIn("ana", "correct horse");
    service.handlers["team.list"] = () => {
      throw new ServiceError("unauthorized");
    };
    expect(await codeOfCall(client.call("team.list"))).toBe("unauthorized");
    expect(client.signedIn).toBe(false);
    service.handlers["team.list"] = () => new Promise(() => undefined);
    expect(await codeOfCall(client.call("team.list"))).toBe("unavailable");
  });

  it("cancels a sign-in that a sign-out overtook", async () => {
    let answer: () => void = () => undefined;
    const login = service.handlers["account.login"]!;
    service.handlers["account.login"] = (params, call) =>
      new Promise((resolve) => (answer = () => resolve(login(params, call))));
    const client = new OnlineClient(service.address);
    const signing = codeOfCall(client.signIn("ana", "correct horse"));
    await expect.poll(() => service.methods()).toContain("account.login");
    client.forget();
    answer();
    expect(await signing).toBe("cancelled");
    expect(client.signedIn).toBe(false);
  });

  it("takes only a private address, or one on this computer", () => {
    const accepted: [string, string][] = [
      ["https://corvane.example/api/online/", "https://corvane.example/api/online"],
      ["http://127.0.0.1:8123/api/online", "http://127.0.0.1:8123/api/online"],
      ["http://localhost/api/online", "http://localhost/api/online"],
      ["http://[::1]:9/api/online", "http://[::1]:9/api/online"],
    ];
    for (const [text, address] of accepted) {
      expect(serviceAddress(text)).toBe(address);
    }
    for (const text of [
      "http://corvane.example/api/online",
      "https://user:pw@corvane.example/api/online",
      "https://corvane.example/api/online?x=1",
      "https://corvane.example/api/online#top",
      "ftp://corvane.example/",
      "corvane.example",
    ]) {
      expect(() => serviceAddress(text), text).toThrow("invalidURL");
    }
  });
});
