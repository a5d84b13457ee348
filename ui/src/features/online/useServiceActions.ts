import { useCallback, useEffect, useRef, useState } from "react";
import { codeOf, OnlineError } from "./client";
import { localSignOut, onlineClient, useAccount } from "./account";

/**
 * The calls of one panel of the Online page and its actions, one at a time: `busy` meanwhile, a
 * failure's code in `error`, and `unauthorized` signs out. `isAlive` turns false when the panel
 * goes, so that late answers change nothing.
 */
export function useServiceActions() {
  const [busy, setBusy] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const alive = useRef(true);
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
      if (alive.current) {
        setBusy(false);
      }
    }
  }, []);

  const isAlive = useCallback(() => alive.current, []);
  return { busy, error, call, act, isAlive };
}
