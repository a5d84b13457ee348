/** For tests in jsdom that draw widgets. Importing this puts every test of the file on fake time. */
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, vi } from "vitest";
import { stubIdleResizeObserver } from "@/platform/testing/idleResizeObserver";
import { live } from "@/telemetry/live";
import type { WidgetNode } from "../document/types";
import type { RenderContext } from "../runtime/context";
import { ScreenRenderer } from "../runtime/ScreenRenderer";
import { resolveTheme } from "../theme/palette";
import { newNode, widgetType } from "../widgets/registry";
import { METRIC, receive } from "./telemetry";

class UnseenPath {
  moveTo() {}
  lineTo() {}
  closePath() {}
}

// One clock for the whole file, because the ticker remembers when it last drew.
vi.useFakeTimers();

beforeEach(() => {
  stubIdleResizeObserver();
  vi.stubGlobal("Path2D", UnseenPath);
  receive({}, 0);
  live.setMeta({});
  live.setSession(null);
  live.setStandings([]);
});
afterEach(cleanup);

/** A widget as it comes from the library; `config` is laid over its own. */
export function widget(
  typeId: string,
  { config, ...fields }: Partial<WidgetNode> = {},
): WidgetNode {
  const type = widgetType(typeId);
  if (!type) {
    throw new Error(`no widget type ${typeId}`);
  }
  const node = newNode(type, 0, 0, "");
  return { ...node, ...fields, config: { ...node.config, ...config } };
}

export function screenOf(nodes: WidgetNode[], context: Partial<RenderContext> = {}) {
  return (
    <ScreenRenderer
      screen={{ id: "screen", name: "", background: "", templateId: "", nodes }}
      context={{
        units: METRIC,
        language: "en",
        theme: resolveTheme(),
        editor: false,
        backgroundScale: 1,
        zoom: 1,
        ...context,
      }}
    />
  );
}

/** Draws the nodes, and answers a way to find their elements. */
export function draw(nodes: WidgetNode[], context?: Partial<RenderContext>) {
  const { container, rerender } = render(screenOf(nodes, context));
  const all = (selector: string) => [...container.querySelectorAll<HTMLElement>(selector)];
  return {
    all,
    texts: (selector: string) => all(selector).map((element) => element.textContent),
    rerender,
  };
}

/** Lets what the widgets asked for on mounting arrive. */
export async function settle(): Promise<void> {
  await act(() => Promise.resolve());
}

export function elapse(ms: number): void {
  act(() => void vi.advanceTimersByTime(ms));
}

/** Every distinct thing that `look` sees while half a second goes by. */
export function seenOverTime<Seen>(look: () => Seen): Set<Seen> {
  return new Set(Array.from({ length: 25 }, () => (elapse(20), look())));
}

const GRADIENT = { addColorStop() {} };

/**
 * Gives every canvas a size and a 2D context that writes down what is drawn on it, so that tests
 * can see the drawing of canvas widgets. Answers each canvas's record so far.
 */
export function recordCanvases(size = { width: 240, height: 160 }) {
  const records = new Map<HTMLCanvasElement, string[]>();
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(private readonly report: () => void) {}
      observe() {
        this.report();
      }
      disconnect() {}
    },
  );
  vi.spyOn(Element.prototype, "clientWidth", "get").mockReturnValue(size.width);
  vi.spyOn(Element.prototype, "clientHeight", "get").mockReturnValue(size.height);
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(function (
    this: HTMLCanvasElement,
  ) {
    const record = records.get(this) ?? [];
    records.set(this, record);
    // Like a browser, it refuses a negative radius.
    const radius = (value: unknown) => {
      if (typeof value === "number" && value < 0) {
        throw new DOMException(`negative radius ${value}`, "IndexSizeError");
      }
    };
    const methods: Record<string, (...args: unknown[]) => unknown> = {
      arc: (_x, _y, r) => radius(r),
      ellipse: (_x, _y, rx, ry) => (radius(rx), radius(ry)),
      measureText: (text) => ({ width: String(text).length * 6 }),
      createLinearGradient: () => GRADIENT,
      createRadialGradient: (_x0, _y0, r0, _x1, _y1, r1) => (radius(r0), radius(r1), GRADIENT),
      createConicGradient: () => GRADIENT,
      getLineDash: () => [],
    };
    const context = new Proxy(
      {},
      {
        get:
          (_, name: string) =>
          (...args: unknown[]) => {
            record.push(`${name}(${args.map(String).join(",")})`);
            return methods[name]?.(...args);
          },
        set: (_, name: string, value) => (record.push(`${name}=${String(value)}`), true),
      },
    );
    return context as unknown as CanvasRenderingContext2D;
  } as unknown as typeof HTMLCanvasElement.prototype.getContext);
  /** The last picture drawn on each canvas since the last call, in the order of the page. */
  return () =>
    [...document.querySelectorAll("canvas")].map((canvas) => {
      const record = records.get(canvas)?.splice(0) ?? [];
      const start = record.findLastIndex((call) => call.startsWith("clearRect("));
      return record.slice(Math.max(0, start)).join(";");
    });
}
