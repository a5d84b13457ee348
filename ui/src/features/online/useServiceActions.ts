import { useCallback, useEffect, useRef, useState } from "react";
import { codeOf, OnlineError } from "./client";
import { localSignOut, onlineClient, useAccount } from "./account";

/**
 * Waits for every read, so that the panel stays busy until the last one ends, and then fails with
 * the first failure, if any.
 */
export async function readAll(reads: readonly (Promise<unknown> | null)[]): Promise<void> {
  const failed = (await Promise.allSettled(reads)).find((read) => read.status === "rejected");
  if (failed) {
    throw failed.reason;
  }
}

/**
 * The calls of one panel of the Online page and its actions, one at a time: an action asked for
 * while another runs is ignored, `busy` is set meanwhile, a failure's code lands in `error`, and
 * `unauthorized` signs out. `isAlive` turns false when the panel goes, so that late answers change
 * nothing.
 */
export function useServiceActions() {
  const [busy, setBusy] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const alive = useRef(true);
  const running = useRef(false);
  useEffect(() => () => void (alive.current = false), []);
  const client = onlineClient();

  const call = useCallback(
    (method: string, params: object) => {
      if (!client) {
        throw new OnlineError("unavailable");
      }
      return client.call(method, params);
    },
    [client],
  );

  const act = useCallback(async (work: () => Promise<void>): Promise<boolean> => {
    if (running.current) {
      return false;
    }
    running.current = true;
    setBusy(true);
    setError(null);
    try {
      await work();
      return true;
    } catch (failure) {
      const code = codeOf(failure);
      if (code === "unauthorized") {
        await localSignOut();
        useAccount.setState({ error: "unauthorized" });
      } else if (code !== "cancelled" && alive.current) {
        setError(code);
      }
      return false;
    } finally {
      running.current = false;
      if (alive.current) {
        setBusy(false);
      }
    }
  }, []);

  const isAlive = useCallback(() => alive.current, []);
  return { busy, error, call, act, isAlive };
}
