import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { useStoredReply } from "@/state/useStoredReply";
import type { SavedSetup, SessionSetup } from "@/bridge/methods/setups";

export interface SetupData {
  setups: SavedSetup[];
  /** The row of the session asked for; null when it is not stored or none was asked for. */
  session: StoredSession | null;
  /** The declaration of the session asked for; null when it has none or none was asked for. */
  declared: SessionSetup | null;
}

async function loadSetupData(sessionId: string | undefined): Promise<SetupData> {
  const [setups, session, declared] = await Promise.all([
    request("setup_library"),
    sessionId ? request("session_metadata", { sessionId }) : null,
    sessionId ? request("session_setup", { sessionId }) : null,
  ]);
  return { setups, session, declared };
}

/**
 * The library, and one session's row and declaration, read again after every write and whenever
 * a session or a lap is stored. `inputs` rebuild the view: a reply for older inputs is dropped.
 */
export function useSetupData(sessionId: string | undefined, inputs: readonly unknown[]) {
  const loaded = useStoredReply(() => loadSetupData(sessionId), [sessionId, ...inputs]);
  const [busy, setBusy] = useState(false);
  const [writeFailed, setWriteFailed] = useState(false);

  /** Runs `send`; on success `after` and a reload, on failure the write error. */
  async function write(send: () => Promise<unknown>, after?: () => void): Promise<void> {
    setBusy(true);
    setWriteFailed(false);
    try {
      await send();
      after?.();
      loaded.reload();
    } catch {
      // The native text is not for the driver: the view shows its own warning.
      setWriteFailed(true);
    } finally {
      setBusy(false);
    }
  }

  return {
    data: loaded.data,
    loadFailed: Boolean(loaded.error) && !loaded.data,
    writeFailed,
    busy,
    reload: loaded.reload,
    write,
  };
}
