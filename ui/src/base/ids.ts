/** A random UUID; phones on plain http have no generator and get a home-made id. */
export function newId(): string {
  return (
    globalThis.crypto?.randomUUID?.() ??
    `id-${Math.random().toString(36).slice(2)}${Date.now().toString(36)}`
  );
}
