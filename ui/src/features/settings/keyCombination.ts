type KeyPress = Pick<KeyboardEvent, "key" | "code" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey">;

const MODIFIER_KEYS = ["Control", "Meta", "Alt", "AltGraph", "Shift"];

/** "Ctrl+Shift+O"; null for a key without a modifier, and for a modifier without a key. */
export function combinationOf({
  key,
  code,
  ctrlKey,
  metaKey,
  altKey,
  shiftKey,
}: KeyPress): string | null {
  const modifiers = [
    ctrlKey && "Ctrl",
    metaKey && "Cmd",
    altKey && "Alt",
    shiftKey && "Shift",
  ].filter(Boolean);
  if (modifiers.length === 0 || MODIFIER_KEYS.includes(key)) {
    return null;
  }
  // The code names the key itself, whatever character the modifiers would make of it.
  return [...modifiers, code.replace(/^(Key|Digit)(?=\w$)/, "") || key].join("+");
}
