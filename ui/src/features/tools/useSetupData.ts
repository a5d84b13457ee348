import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { usePendingSaves } from "@/state/pendingSaves";
import { useReply } from "@/state/useReply";
import type { SavedSetup, SessionSetup } from "@/bridge/methods/setups";

export interface SetupData {
  sessions: StoredSession[];
  setups: SavedSetup[];
  /** The declaration of the session asked for; null when it has none or none was asked for. */
  declared: SessionSetup | null;
}

async function loadSetupData(sessionId: string | undefined): Promise<SetupData> {
  const [sessions, setups, declared] = await Promise.all([
    request("list_sessions"),
    request("setup_library"),
    sessionId ? request("session_setup", { sessionId }) : null,
  ]);
  return { sessions, setups, declared };
}

/**
 * The sessions, the library and one session's declaration, read again after every write and every
 * finished save. `inputs` rebuild the view: a reply for older inputs is dropped.
 */
export function useSetupData(sessionId: string | undefined, inputs: readonly unknown[]) {
  const revision = usePendingSaves((saves) => saves.revision);
  const loaded = useReply(() => loadSetupData(sessionId), [sessionId, ...inputs], revision);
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
