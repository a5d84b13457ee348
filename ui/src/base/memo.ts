/**
 * A function of one key whose results are kept, so that what is drawn every frame from a handful of
 * inputs (colours, texts) is built once. It forgets everything once it holds `limit` results, so a
 * key that never repeats costs no more than the call itself.
 */
export function memoized<Key, Value>(
  limit: number,
  build: (key: Key) => Value,
): (key: Key) => Value {
  const kept = new Map<Key, Value>();
  return (key) => {
    let value = kept.get(key);
    if (value === undefined && !kept.has(key)) {
      if (kept.size >= limit) {
        kept.clear();
      }
      value = build(key);
      kept.set(key, value);
    }
    return value as Value;
  };
}
