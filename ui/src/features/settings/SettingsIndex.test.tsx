// @vitest-environment jsdom
import { act, fireEvent, render, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useRef } from "react";
import { beforeEach, expect, it, vi } from "vitest";
import type { SettingsGroup } from "./sections";
import { SettingsIndex } from "./SettingsIndex";

const PAGE_PX = 900;
const SCROLL_BAR_PX = 12;
/** Heights of the sections, top to bottom: the last ones never reach the top of the page. */
const START_HEIGHTS = { connection: 400, units: 200, display: 300, advanced: 600, about: 150 };
let heights = { ...START_HEIGHTS };
const heightOf = (id: string) => heights[id as keyof typeof heights];
const Body = () => null;
const GROUPS: SettingsGroup[] = [
  {
    title: "settings.group.start",
    sections: [
      { id: "connection", title: "settings.connection", Body },
      { id: "units", title: "settings.units", Body },
      { id: "display", title: "settings.display", Body },
    ],
  },
  {
    title: "settings.group.system",
    sections: [
      { id: "advanced", title: "settings.advanced", Body },
      { id: "about", title: "settings.about", Body },
    ],
  },
];
const IDS = GROUPS.flatMap(({ sections }) => sections.map(({ id }) => id));

/** Reports every observed size when the test says so, as a browser does at its next frame. */
class SteppedResizeObserver {
  static live = new Set<SteppedResizeObserver>();
  private readonly targets: Element[] = [];
  constructor(private readonly report: ResizeObserverCallback) {}
  observe(target: Element) {
    this.targets.push(target);
    SteppedResizeObserver.live.add(this);
  }
  disconnect() {
    SteppedResizeObserver.live.delete(this);
  }
  static reportSizes() {
    act(() =>
      SteppedResizeObserver.live.forEach((observer) => {
        const changes = observer.targets.map((target) => ({
          target,
          contentRect: target.getBoundingClientRect(),
        }));
        observer.report(changes as unknown as ResizeObserverEntry[], observer as never);
      }),
    );
  }
}

const page = () => document.querySelector<HTMLElement>(".page")!;
const card = (id: string) => document.querySelector<HTMLElement>(`[data-section="${id}"]`)!;
const offsetOf = (id: string) =>
  IDS.slice(0, IDS.indexOf(id)).reduce((sum, above) => sum + heightOf(above), 0);
const topOf = (id: string) => offsetOf(id) - page().scrollTop;

/** Stacks the sections in a page of 900 px whose scroll bar is 12 px wide, and scrolls it. */
function layOut() {
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (
    this: HTMLElement,
  ) {
    const id = this.dataset.section;
    return (
      id
        ? { top: topOf(id), bottom: topOf(id) + heightOf(id), height: heightOf(id) }
        : { top: 0, left: 0, bottom: PAGE_PX, height: PAGE_PX }
    ) as DOMRect;
  });
  // jsdom has no scrolling of its own.
  HTMLElement.prototype.scrollIntoView = function (this: HTMLElement) {
    const total = IDS.reduce((sum, id) => sum + heightOf(id), 0);
    page().scrollTop = Math.min(offsetOf(this.dataset.section!), total - PAGE_PX);
    page().dispatchEvent(new Event("scroll"));
  };
  const box = page();
  Object.defineProperty(box, "clientHeight", { value: PAGE_PX });
  Object.defineProperty(box, "scrollHeight", { value: 2 * PAGE_PX });
  Object.defineProperty(box, "clientWidth", { value: 1000 - SCROLL_BAR_PX });
}

function SettingsPage() {
  const grid = useRef<HTMLDivElement>(null);
  const reveal = (id: string) =>
    grid.current?.querySelector(`[data-section="${id}"]`)?.scrollIntoView();
  return (
    <div className="page">
      <SettingsIndex
        groups={GROUPS}
        grid={grid}
        query=""
        onQueryChange={() => {}}
        onChoose={reveal}
      />
      <div ref={grid}>
        {IDS.map((id) => (
          <div key={id} data-section={id}>
            <button type="button">Open {id}</button>
            <input aria-label={`${id} value`} />
            <input type="checkbox" aria-label={`${id} switch`} />
          </div>
        ))}
      </div>
    </div>
  );
}

function openSettings() {
  heights = { ...START_HEIGHTS };
  const view = render(<SettingsPage />);
  layOut();
  const index = within(view.getByRole("navigation", { name: "Settings index" }));
  return {
    choose: (name: string) => userEvent.click(index.getByRole("button", { name })),
    marked: () => index.queryByRole("button", { current: true })?.textContent,
  };
}

beforeEach(() => {
  SteppedResizeObserver.live.clear();
  vi.stubGlobal("ResizeObserver", SteppedResizeObserver);
});

it("keeps a chosen section at the top when one above grows before the first report", async () => {
  const { choose } = openSettings();
  await choose("Display");
  expect(topOf("display")).toBe(0);

  // A console answers: the connection panel grows before the browser first reports sizes.
  heights.connection += 300;
  SteppedResizeObserver.reportSizes();
  expect(topOf("display")).toBe(0);

  heights.units -= 150;
  SteppedResizeObserver.reportSizes();
  expect(topOf("display")).toBe(0);
});

const inAbout = () => within(card("about"));
it.each([
  { what: "a click inside it", act: () => userEvent.click(inAbout().getByRole("button")) },
  { what: "typing in its field", act: () => userEvent.type(inAbout().getByRole("textbox"), "5") },
  {
    what: "arrow keys and Space in its controls",
    act: async () => {
      await userEvent.click(inAbout().getByRole("textbox"));
      await userEvent.keyboard("{ArrowUp}{End}");
      inAbout().getByRole("button").focus();
      await userEvent.keyboard(" ");
    },
  },
  { what: "Tab to the next control", act: () => userEvent.tab() },
])("a choice of the last section holds through $what", async ({ act }) => {
  const { choose, marked } = openSettings();
  await choose("About");
  // About cannot reach the top: Display is what the top of the page shows.
  expect(topOf("display")).toBeLessThan(0);
  await act();
  expect(marked()).toBe("About");
});

it.each([
  { what: "the wheel", act: () => fireEvent.wheel(page()) },
  { what: "a touch moving", act: () => fireEvent.touchMove(page()) },
  { what: "Page Down", act: () => userEvent.keyboard("{PageDown}") },
  {
    what: "Page Down on a switch, which leaves that key to the page",
    act: async () => {
      await userEvent.click(inAbout().getByRole("checkbox"));
      fireEvent.keyDown(inAbout().getByRole("checkbox"), { key: "PageDown" });
    },
  },
  {
    what: "a press on the scroll bar",
    // jsdom has no PointerEvent; what is read of one is a mouse event's.
    act: () =>
      fireEvent(
        page(),
        new MouseEvent("pointerdown", { bubbles: true, clientX: 1000 - SCROLL_BAR_PX / 2 }),
      ),
  },
])("the mark follows the page again after $what", async ({ act }) => {
  const { choose, marked } = openSettings();
  await choose("About");
  await act();
  expect(marked()).toBe("Display");
});
