/** Before a window closes the shell asks it to save, and stays open if that fails. */
import { tryRequest } from "./bridge";
import { onEvent } from "./events";

type FlushHook = () => unknown;

const flushHooks = new Set<FlushHook>();
const paneHooks = new Set<FlushHook>();

/** The hook saves what is pending, and throws or rejects when it cannot. Returns how to remove it. */
export function onFlush(hook: FlushHook): () => void {
  flushHooks.add(hook);
  return () => void flushHooks.delete(hook);
}

/** Runs before the flush hooks when a pane window closes by itself. It cannot stop the close. */
export function onPaneClose(hook: FlushHook): () => void {
  paneHooks.add(hook);
  return () => void paneHooks.delete(hook);
}

async function allSucceed(hooks: Set<FlushHook>): Promise<boolean> {
  const outcomes = await Promise.allSettled([...hooks].map((hook) => Promise.resolve().then(hook)));
  return outcomes.every(({ status }) => status === "fulfilled");
}

onEvent("flush", async ({ requestId, pane }) => {
  if (pane) {
    await allSucceed(paneHooks);
  }
  await tryRequest("flushed", { requestId, ok: await allSucceed(flushHooks) });
});
