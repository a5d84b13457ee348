/** Web storage that may be missing or full. Only conveniences live here, so failures are ignored. */
function forgiving(storage: () => Storage) {
  function attempt<Result>(action: (storage: Storage) => Result): Result | null {
    try {
      return action(storage());
    } catch {
      return null;
    }
  }
  return {
    get: (key: string) => attempt((items) => items.getItem(key)),
    set: (key: string, text: string) => void attempt((items) => items.setItem(key, text)),
    remove: (key: string) => void attempt((items) => items.removeItem(key)),
  };
}

export const localStore = forgiving(() => localStorage);

/** Survives a reload of this window and nothing more. */
export const sessionStore = forgiving(() => sessionStorage);
