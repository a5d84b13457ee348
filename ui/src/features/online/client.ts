/**
 * The page's side of the online service: one request form, POST {version, method, params} to the
 * service address, answered {apiVersion: 1, data} or {error: {code}}. The sign-in token lives in
 * this object only: it is never stored, logged or shown, so a reload or a restart signs out.
 */
import { isRecord } from "@/base/json";

const API_VERSION = 1;
const CALL_TIMEOUT_MS = 25_000;

/** The error of every failed call; `message` is the code. */
export class OnlineError extends Error {
  constructor(readonly code: string) {
    super(code);
    this.name = "OnlineError";
  }
}

export const codeOf = (error: unknown): string =>
  error instanceof OnlineError ? error.code : "unavailable";

/** "https:", or "http:" to this computer; no user, password, query or fragment. */
export function serviceAddress(text: string): string {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    throw new OnlineError("invalidURL");
  }
  const loopback = ["localhost", "127.0.0.1", "[::1]"].includes(url.hostname);
  const allowed = url.protocol === "https:" || (url.protocol === "http:" && loopback);
  if (!allowed || url.username || url.password || url.search || url.hash || text.includes("?")) {
    throw new OnlineError("invalidURL");
  }
  return url.href.replace(/\/+$/, "");
}

/** The service's address in this build: its origin and "/api/online", or null without one. */
export function addressOfOrigin(origin: string): string | null {
  return origin ? `${origin.replace(/\/+$/, "")}/api/online` : null;
}

export interface OnlineUser {
  id: number;
  name: string;
  username: string;
  lapRankingEnabled: boolean;
  lapRankingGeneration: number;
}

export function isUser(value: unknown): value is OnlineUser {
  return (
    isRecord(value) &&
    typeof value.id === "number" &&
    typeof value.name === "string" &&
    typeof value.username === "string"
  );
}

/** The user as the account store keeps it: consent fields always filled. */
export function userOf(value: OnlineUser): OnlineUser {
  return {
    id: value.id,
    name: value.name,
    username: value.username,
    lapRankingEnabled: value.lapRankingEnabled === true,
    lapRankingGeneration: Number.isInteger(value.lapRankingGeneration)
      ? value.lapRankingGeneration
      : 0,
  };
}

/** A list reply: its items that pass `isItem`, and its total, or their count when it names none. */
export function readPage<Item>(reply: unknown, isItem: (item: unknown) => item is Item) {
  const items = isRecord(reply) && Array.isArray(reply.items) ? reply.items.filter(isItem) : [];
  const total = isRecord(reply) && typeof reply.total === "number" ? reply.total : items.length;
  return { items, total };
}

export interface ClientOptions {
  timeoutMs?: number;
  fetch?: typeof fetch;
}

export class OnlineClient {
  readonly address: string;
  #token: string | null = null;
  #signIns = 0;
  readonly #timeoutMs: number;
  readonly #fetch: typeof fetch;

  /** Throws `invalidURL` for an address that may not be used. */
  constructor(
    address: string,
    { timeoutMs = CALL_TIMEOUT_MS, fetch: fetcher }: ClientOptions = {},
  ) {
    this.address = serviceAddress(address);
    this.#timeoutMs = timeoutMs;
    this.#fetch = fetcher ?? ((...args) => globalThis.fetch(...args));
  }

  get signedIn(): boolean {
    return this.#token !== null;
  }

  /** Makes every sign-in still waiting for its reply fail with `cancelled`. */
  forget(): void {
    this.#token = null;
    this.#signIns += 1;
  }

  async signIn(username: string, password: string): Promise<OnlineUser> {
    const attempt = ++this.#signIns;
    const reply = await this.call("account.login", { username, password });
    if (attempt !== this.#signIns) {
      throw new OnlineError("cancelled");
    }
    if (!isRecord(reply) || typeof reply.token !== "string" || !isUser(reply.user)) {
      throw new OnlineError("unavailable");
    }
    this.#token = reply.token;
    return userOf(reply.user);
  }

  async call(method: string, params: object = {}): Promise<unknown> {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), this.#timeoutMs);
    const headers: Record<string, string> = { "content-type": "application/json" };
    if (this.#token !== null) {
      headers.authorization = `Bearer ${this.#token}`;
    }
    let status: number;
    let reply: unknown;
    try {
      const response = await this.#fetch(this.address, {
        method: "POST",
        headers,
        body: JSON.stringify({ version: API_VERSION, method, params }),
        credentials: "omit",
        redirect: "error",
        cache: "no-store",
        referrerPolicy: "no-referrer",
        signal: abort.signal,
      });
      status = response.status;
      reply = await response.json();
    } catch {
      throw new OnlineError("unavailable");
    } finally {
      clearTimeout(timer);
    }
    const failed = status < 200 || status > 299;
    if (failed || (isRecord(reply) && "error" in reply)) {
      const error = isRecord(reply) && isRecord(reply.error) ? reply.error.code : undefined;
      const code = typeof error === "string" ? error : "unavailable";
      if (code === "unauthorized") {
        this.#token = null;
      }
      throw new OnlineError(code);
    }
    if (!isRecord(reply) || reply.apiVersion !== API_VERSION || !("data" in reply)) {
      throw new OnlineError("version");
    }
    return reply.data;
  }
}
