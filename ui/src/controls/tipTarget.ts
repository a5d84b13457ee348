/** Finds the element whose tooltip applies, and keeps the system's own tooltip away. */

/** What we wrote on an element from its title, to tell it from what its owner wrote. */
const adoptedTitles = new WeakMap<Element, string>();

let titleWatcher: MutationObserver | undefined;

/** Turns a `title` into our tooltip, now and whenever the element gets another one. */
function adoptTitle(element: Element): void {
  const title = element.getAttribute("title");
  if (title === null) {
    return;
  }
  const isOurs = (attribute: string) =>
    element.getAttribute(attribute) === (adoptedTitles.get(element) ?? null) ||
    !element.hasAttribute(attribute);
  if (isOurs("data-tip")) {
    element.setAttribute("data-tip", title);
  }
  if (isOurs("aria-label") && !element.textContent?.trim()) {
    element.setAttribute("aria-label", title);
  }
  adoptedTitles.set(element, title);
  element.removeAttribute("title");

  titleWatcher ??= new MutationObserver((changes) =>
    changes.forEach(({ target }) => adoptTitle(target as Element)),
  );
  titleWatcher.observe(element, { attributeFilter: ["title"] });
}

export function findTipTarget(start: EventTarget | null): Element | null {
  let element = start instanceof Element ? start : null;
  for (; element && element !== document.body; element = element.parentElement) {
    adoptTitle(element);
    if (element.getAttribute("data-tip")) {
      return element;
    }
  }
  return null;
}
