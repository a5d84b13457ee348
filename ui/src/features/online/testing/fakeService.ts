/**
 * A stand-in for the online service on loopback, for tests: it answers the request form of the
 * client, keeps what it is sent, and lets a test replace any method or go offline.
 */
import { createServer, type IncomingMessage } from "node:http";
import type { AddressInfo } from "node:net";

export interface FakeCall {
  method: string;
  params: Record<string, unknown>;
  authorization: string | undefined;
  cookie: string | undefined;
}

/** Thrown by a handler: the service answers {error: {code}}. */
export class ServiceError extends Error {
  constructor(readonly code: string) {
    super(code);
  }
}

type Handler = (params: Record<string, unknown>, call: FakeCall) => unknown;

export const TOKEN = "token-7f3c9e";
export const USER = {
  id: 41,
  name: "Ana Souza Lima",
  username: "ana",
  lapRankingEnabled: false,
  lapRankingGeneration: 0,
};

async function bodyOf(request: IncomingMessage): Promise<string> {
  let text = "";
  for await (const chunk of request) {
    text += String(chunk);
  }
  return text;
}

export async function startFakeService(overrides: Record<string, Handler> = {}) {
  const calls: FakeCall[] = [];
  let offline = false;
  const user = { ...USER };
  const signedIn = (call: FakeCall) => {
    if (call.authorization !== `Bearer ${TOKEN}`) {
      throw new ServiceError("unauthorized");
    }
  };
  const handlers: Record<string, Handler> = {
    "account.login": ({ username, password }) => {
      if (username !== "ana" || password !== "correct horse") {
        throw new ServiceError("invalidCredentials");
      }
      return { token: TOKEN, user };
    },
    "account.me": (_, call) => (signedIn(call), user),
    "account.logout": (_, call) => (signedIn(call), null),
    "team.list": (_, call) => (signedIn(call), [{ id: 7, name: "Apex Lab", role: "coach" }]),
    "ranking.setConsent": ({ enabled }, call) => {
      signedIn(call);
      user.lapRankingEnabled = enabled === true;
      user.lapRankingGeneration += 1;
      return { enabled: user.lapRankingEnabled, generation: user.lapRankingGeneration };
    },
    "ranking.submit": ({ records }, call) => {
      signedIn(call);
      const list = records as { sourceSessionId: string; lapId: string }[];
      return { accepted: list.map(({ sourceSessionId, lapId }) => ({ sourceSessionId, lapId })) };
    },
    ...overrides,
  };

  const server = createServer((request, response) => {
    void (async () => {
      const form = JSON.parse(await bodyOf(request)) as {
        method: string;
        params: Record<string, unknown>;
      };
      const call: FakeCall = {
        method: form.method,
        params: form.params,
        authorization: request.headers.authorization,
        cookie: request.headers.cookie,
      };
      calls.push(call);
      if (offline || request.url !== "/api/online" || request.method !== "POST") {
        response.socket?.destroy();
        return;
      }
      let status = 200;
      let reply: unknown;
      try {
        const handler = handlers[form.method];
        if (!handler) {
          throw new ServiceError("unknownMethod");
        }
        reply = { apiVersion: 1, data: (await handler(form.params, call)) ?? null };
      } catch (error) {
        status = error instanceof ServiceError && error.code === "unauthorized" ? 401 : 400;
        reply = { error: { code: error instanceof ServiceError ? error.code : "busy" } };
      }
      response.writeHead(status, { "content-type": "application/json" });
      response.end(JSON.stringify(reply));
    })();
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    address: `http://127.0.0.1:${port}/api/online`,
    calls,
    handlers,
    user,
    /** The methods called so far, in order. */
    methods: () => calls.map((call) => call.method),
    setOffline(value: boolean) {
      offline = value;
    },
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

export type FakeService = Awaited<ReturnType<typeof startFakeService>>;
