/** Keeps the last value built, for as long as the keys it was built for stay the same. */
export class Cached<Value> {
  private last: { keys: readonly unknown[]; value: Value } | undefined;

  get(keys: readonly unknown[], build: () => Value): Value {
    if (!this.last?.keys.every((key, index) => Object.is(key, keys[index]))) {
      this.last = { keys, value: build() };
    }
    return this.last.value;
  }
}
