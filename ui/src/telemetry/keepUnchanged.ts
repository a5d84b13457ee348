/**
 * `next` with every part that equals the same part of `previous` replaced by the previous one.
 * Only plain JSON values are compared (objects, arrays, strings, numbers, booleans, null); `next`
 * is changed in place and must be the caller's own, freshly parsed value. Returns `previous`
 * itself when the two are equal throughout.
 *
 * The engine sends the whole session again whenever a part of it changes, and a snapshot lives
 * for many seconds: long enough for the script heap's young collection to move it to the old
 * generation, where it stays after it is replaced until a full collection, which may not come for
 * many minutes. Keeping the unchanged parts, such as the reference trace and the laps already
 * driven, leaves the new copies of them as young garbage.
 */
export function keepUnchanged<T>(previous: unknown, next: T): T {
  if (Object.is(previous, next)) {
    return previous as T;
  }
  if (Array.isArray(next)) {
    return Array.isArray(previous) ? (keepItems(previous, next) as T) : next;
  }
  if (isRecord(next) && isRecord(previous) && !Array.isArray(previous)) {
    return keepMembers(previous, next) as T;
  }
  return next;
}

function keepItems(previous: unknown[], next: unknown[]): unknown[] {
  let same = previous.length === next.length;
  for (let index = 0; index < next.length; index++) {
    const kept = keepUnchanged(previous[index], next[index]);
    next[index] = kept;
    same &&= kept === previous[index];
  }
  return same ? previous : next;
}

function keepMembers(
  previous: Record<string, unknown>,
  next: Record<string, unknown>,
): Record<string, unknown> {
  const keys = Object.keys(next);
  let same = keys.length === Object.keys(previous).length;
  for (const key of keys) {
    const kept = keepUnchanged(previous[key], next[key]);
    next[key] = kept;
    same &&= Object.hasOwn(previous, key) && kept === previous[key];
  }
  return same ? previous : next;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}
