// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useRef, useState } from "react";
import { beforeEach, expect, it, vi } from "vitest";
import type { SettingsGroup } from "./sections";
import { SettingsIndex } from "./SettingsIndex";

const PAGE_PX = 900;
const SCROLL_BAR_PX = 12;
/** The page's title and top row, above the sections. */
const HEAD_PX = 100;
/** A closed section is its header; what lies in a section is drawn in its header's row. */
const CLOSED_PX = 40;
/** Open, top to bottom: About, the last, never reaches the top of the page. */
const OPEN_PX: Record<string, number> = {
  connection: 1200,
  units: 900,
  display: 300,
  advanced: 600,
  derived: 300,
  about: 300,
};
const OPEN_AT_START = ["connection", "about"];
/** What each section has grown by itself, as data arrived. */
let grown: Record<string, number> = {};

const Body = () => null;
function groupsOf(technical: boolean): SettingsGroup[] {
  return [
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
        ...(technical ? [{ id: "derived", title: "settings.derived" as const, Body }] : []),
        { id: "about", title: "settings.about", Body },
      ],
    },
  ];
}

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
const cards = () => [...document.querySelectorAll<HTMLElement>("[data-section]")];
const card = (id: string) => document.querySelector<HTMLElement>(`[data-section="${id}"]`)!;

function heightOf(section: HTMLElement) {
  const id = section.dataset.section!;
  const open = section.querySelector("[aria-expanded]")?.getAttribute("aria-expanded") === "true";
  const full = open ? OPEN_PX[id] : undefined;
  return section.hidden ? 0 : (full ?? CLOSED_PX) + (grown[id] ?? 0);
}
const contentHeight = () => cards().reduce((sum, each) => sum + heightOf(each), HEAD_PX);

/** Where an element lies in the page's content, or nothing for what does not scroll with it. */
function contentBoxOf(element: HTMLElement) {
  const section = element.closest<HTMLElement>("[data-section]");
  if (section) {
    const all = cards();
    const above = all.slice(0, all.indexOf(section));
    const top = above.reduce((sum, each) => sum + heightOf(each), HEAD_PX);
    return { top, height: element === section ? heightOf(section) : CLOSED_PX };
  }
  if (element.closest("header")) {
    return { top: 0, height: HEAD_PX };
  }
  return element.matches(".grid") ? { top: HEAD_PX, height: contentHeight() - HEAD_PX } : null;
}

const placeOf = (element: HTMLElement) => element.getBoundingClientRect().top;

/** Lays the page out in 900 px whose scroll bar is 12 px wide, and scrolls it. */
function layOut() {
  const box = page();
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (
    this: HTMLElement,
  ) {
    const content = contentBoxOf(this);
    const top = content ? content.top - box.scrollTop : 0;
    const height = content?.height ?? PAGE_PX;
    return { top, bottom: top + height, height, left: 0, right: 1000 } as DOMRect;
  });
  // jsdom has no scrolling of its own.
  let scrolled = 0;
  const reach = () => Math.max(0, contentHeight() - PAGE_PX);
  Object.defineProperty(box, "scrollTop", {
    get: () => Math.min(scrolled, reach()),
    set: (top: number) => (scrolled = Math.min(Math.max(top, 0), reach())),
  });
  HTMLElement.prototype.scrollIntoView = function (this: HTMLElement) {
    box.scrollTop = contentBoxOf(this)!.top;
    box.dispatchEvent(new Event("scroll"));
  };
  Object.defineProperty(box, "clientHeight", { value: PAGE_PX });
  Object.defineProperty(box, "scrollHeight", { get: contentHeight });
  Object.defineProperty(box, "clientWidth", { value: 1000 - SCROLL_BAR_PX });
}

function Section({ id, hidden }: { id: string; hidden: boolean }) {
  const [open, setOpen] = useState(OPEN_AT_START.includes(id));
  return (
    <div data-section={id} hidden={hidden}>
      <button type="button" aria-expanded={open} onClick={() => setOpen(!open)}>
        Open {id}
      </button>
      <input aria-label={`${id} value`} />
      <input type="checkbox" aria-label={`${id} switch`} />
      <input type="range" aria-label={`${id} level`} />
    </div>
  );
}

/** The settings page as the index sees it: a title, a top row and the sections. */
function SettingsPage() {
  const grid = useRef<HTMLDivElement>(null);
  const [technical, setTechnical] = useState(false);
  const [query, setQuery] = useState("");
  const groups = groupsOf(technical);
  const isShown = (id: string) => id.includes(query);
  const listed = groups.map((group) => ({
    ...group,
    sections: group.sections.filter(({ id }) => isShown(id)),
  }));
  const reveal = (id: string) =>
    grid.current?.querySelector(`[data-section="${id}"]`)?.scrollIntoView();
  return (
    <div className="page">
      <header>
        <input
          type="checkbox"
          aria-label="Technical mode"
          checked={technical}
          onChange={() => setTechnical(!technical)}
        />
      </header>
      <SettingsIndex
        groups={listed}
        grid={grid}
        query={query}
        onQueryChange={setQuery}
        onChoose={reveal}
      />
      <div ref={grid} className="grid">
        {groups.flatMap(({ sections }) =>
          sections.map(({ id }) => <Section key={id} id={id} hidden={!isShown(id)} />),
        )}
      </div>
    </div>
  );
}

function openSettings() {
  grown = {};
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

const inside = (id: string) => within(card(id));
/** Holding About: it stays 600 px down, as high as the page goes. */
const ABOUT_HELD_PX = 600;

it.each([
  {
    what: "the connection panel growing before the browser first reports sizes",
    act: () => {
      grown.connection = 300;
    },
  },
  {
    what: "the Technical switch adding a section above it",
    act: () => userEvent.click(screen.getByRole("checkbox", { name: "Technical mode" })),
  },
  {
    what: "a section that the Technical switch added growing",
    act: async () => {
      await userEvent.click(screen.getByRole("checkbox", { name: "Technical mode" }));
      SteppedResizeObserver.reportSizes();
      grown.derived = 200;
    },
  },
])("a chosen section stays where the choice put it through $what", async ({ act }) => {
  const { choose, marked } = openSettings();
  await choose("About");
  expect(placeOf(card("about"))).toBe(ABOUT_HELD_PX);
  await act();
  SteppedResizeObserver.reportSizes();
  expect(placeOf(card("about"))).toBe(ABOUT_HELD_PX);
  expect(marked()).toBe("About");
});

/** Chooses About, then opens a section above it; gives the header that was clicked. */
async function openAboveAbout(
  opened: string,
  press: (header: HTMLElement) => unknown = (header) => userEvent.click(header),
) {
  const settings = openSettings();
  await settings.choose("About");
  const header = inside(opened).getByRole("button");
  const headerPlace = placeOf(header);
  await press(header);
  SteppedResizeObserver.reportSizes();
  return { ...settings, header, headerPlace };
}

it.each([
  // Units opens taller than the screen: About leaves it, and the index follows the page again.
  { opened: "units", by: "the pointer", marked: "Connection" },
  { opened: "display", by: "the pointer", marked: "About" },
  // A screen reader presses a button with a click alone.
  { opened: "display", by: "a click alone", marked: "About", press: fireEvent.click },
])(
  "opening $opened above a held section by $by moves neither its header nor the page",
  async (each) => {
    const { header, headerPlace, marked } = await openAboveAbout(each.opened, each.press);
    expect(placeOf(header)).toBe(headerPlace);
    expect(marked()).toBe(each.marked);
  },
);

it("what grows by itself is then made up for from where the opening left things", async () => {
  const { header, headerPlace } = await openAboveAbout("display");
  const aboutPlace = placeOf(card("about"));
  expect(aboutPlace).toBeGreaterThan(ABOUT_HELD_PX);
  grown.connection = 200;
  SteppedResizeObserver.reportSizes();
  expect([placeOf(header), placeOf(card("about"))]).toEqual([headerPlace, aboutPlace]);
});

it("growth made up for never scrolls what the user is typing in out of sight", async () => {
  const { choose, marked } = openSettings();
  await choose("About");
  const field = inside("units").getByRole("textbox");
  await userEvent.type(field, "5");
  // Advanced, between the field and About, grows by more than the field lies below the top.
  grown.advanced = 600;
  SteppedResizeObserver.reportSizes();
  expect(placeOf(field)).toBe(0);
  expect(placeOf(card("about"))).toBeLessThan(PAGE_PX);
  expect(marked()).toBe("About");
});

it("a search that hides the chosen section marks the first one shown, for good", async () => {
  const { choose, marked } = openSettings();
  await choose("About");
  await userEvent.type(screen.getByRole("searchbox"), "units");
  SteppedResizeObserver.reportSizes();
  expect(marked()).toBe("Units");

  await userEvent.click(screen.getByRole("button", { name: "Clear" }));
  SteppedResizeObserver.reportSizes();
  expect(marked()).toBe("Connection");
});

it.each([
  { what: "a click inside it", act: () => userEvent.click(inside("about").getByRole("button")) },
  {
    what: "typing in its field",
    act: () => userEvent.type(inside("about").getByRole("textbox"), "5"),
  },
  {
    what: "arrow keys and Space in its controls",
    act: async () => {
      await userEvent.click(inside("about").getByRole("textbox"));
      await userEvent.keyboard("{ArrowUp}{End}");
      inside("about").getByRole("button").focus();
      await userEvent.keyboard(" ");
    },
  },
  { what: "Tab to the next control", act: () => userEvent.tab() },
  {
    what: "a finger dragging its slider while the page makes up for growth above",
    act: () => {
      const slider = inside("about").getByRole("slider");
      fireEvent.touchStart(slider);
      grown.connection = 300;
      SteppedResizeObserver.reportSizes();
      fireEvent.touchMove(slider);
      fireEvent.touchEnd(slider);
    },
  },
])("a choice of the last section holds through $what", async ({ act }) => {
  const { choose, marked } = openSettings();
  await choose("About");
  // About cannot reach the top: Connection is what the top of the page shows.
  expect(placeOf(card("about"))).toBe(ABOUT_HELD_PX);
  await act();
  expect(marked()).toBe("About");
});

it.each([
  { what: "the wheel", act: () => fireEvent.wheel(page()) },
  {
    what: "a finger scrolling the page",
    act: () => {
      const slider = inside("about").getByRole("slider");
      fireEvent.touchStart(slider);
      page().scrollTop -= 100;
      fireEvent.touchMove(slider);
    },
  },
  {
    // The focus stops the glide towards the choice, and the page does not scroll to it.
    what: "Tab from the index while the page still scrolls to the choice",
    act: async () => {
      page().scrollTop = 34;
      fireEvent.scroll(page());
      await userEvent.tab();
      expect(document.activeElement?.closest("[data-section]")).toBe(card("connection"));
    },
  },
  { what: "Page Down", act: () => userEvent.keyboard("{PageDown}") },
  {
    what: "Page Down on a switch, which leaves that key to the page",
    act: async () => {
      await userEvent.click(inside("about").getByRole("checkbox"));
      fireEvent.keyDown(inside("about").getByRole("checkbox"), { key: "PageDown" });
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
  SteppedResizeObserver.reportSizes();
  expect(marked()).toBe("Connection");
});
