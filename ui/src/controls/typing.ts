/** The key went to a field, so it is not a shortcut. */
export function isTyping({ target }: KeyboardEvent): boolean {
  return (
    target instanceof HTMLElement &&
    (target.matches("input, textarea, select") || target.isContentEditable)
  );
}

/** Inputs that are switched, slid or pressed rather than typed into. */
const NOT_TYPED_INTO = ["checkbox", "radio", "range", "color", "button", "submit", "reset", "file"];

const TAKES_TEXT =
  'textarea, select, [contenteditable=""], [contenteditable="true"], [contenteditable="plaintext-only"]';

/**
 * The key went to something that takes text: a text or number field, a text area, a select or
 * editable content. A ticked checkbox or a moved slider keeps the focus but types nothing.
 */
export function isTextEntry({ target }: KeyboardEvent): boolean {
  if (target instanceof HTMLInputElement) {
    return !NOT_TYPED_INTO.includes(target.type);
  }
  return target instanceof Element && target.closest(TAKES_TEXT) !== null;
}
