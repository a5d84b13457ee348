import { useMemo, useState } from "react";

/**
 * An element that a tick writes to, past React, and only when something changed. Give it to the
 * element as `ref={live.ref}`, and let React set neither the same properties nor children.
 */
export class LiveElement {
  private element: HTMLElement | SVGElement | null = null;
  private readonly written = new Map<string, string>();
  /** The numbers that the values written were made from. */
  private readonly madeFrom = new Map<string, number>();

  readonly ref = (element: HTMLElement | SVGElement | null): void => {
    this.element = element;
    this.written.clear();
    this.madeFrom.clear();
  };

  text(text: string): void {
    if (this.element && this.changes("#text", text)) {
      (this.element.firstChild ?? this.element).textContent = text;
    }
  }

  /** An empty value removes the property. */
  style(property: string, value: string): void {
    if (this.changes(property, value)) {
      this.element?.style.setProperty(property, value);
    }
  }

  /**
   * The property's value made from a number by `format`, which is called only when the number has
   * changed: the text of a value that stays the same for many frames is then made once. Set a
   * property either this way or with `style`, and with one `format`.
   */
  styleOf(property: string, number: number, format: (number: number) => string): void {
    if (!Object.is(this.madeFrom.get(property), number)) {
      this.madeFrom.set(property, number);
      this.style(property, format(number));
    }
  }

  /** For the style sheet to select on: `flag("data-on", true)`. */
  flag(attribute: `data-${string}`, present: boolean): void {
    if (this.changes(attribute, present ? "on" : "")) {
      this.element?.toggleAttribute(attribute, present);
    }
  }

  private changes(key: string, value: string): boolean {
    const differs = this.written.get(key) !== value;
    if (differs) {
      this.written.set(key, value);
    }
    return differs;
  }
}

export function useLiveElement(): LiveElement {
  return useState(() => new LiveElement())[0];
}

export function useLiveElements(count: number): LiveElement[] {
  return useMemo(() => Array.from({ length: count }, () => new LiveElement()), [count]);
}
