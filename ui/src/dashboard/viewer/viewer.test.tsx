// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { expect, it, onTestFinished, vi } from "vitest";
import { DEFAULT_SETTINGS } from "@/settings/document";
import { hydrateSettings, useSettings } from "@/settings/store";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { live } from "@/telemetry/live";
import type { EngineStatus } from "@/telemetry/records";
import { documentOf, node } from "../testing/documents";
import { elapse } from "../testing/drawing";
import { showDocument } from "../document/store";
import { DashboardViewer } from "./DashboardViewer";
import { FloatingPanel } from "./FloatingPanel";
import { Hotspot } from "./Hotspot";
import { screenForKey, swipeStep } from "./gestures";
import { ReplayBar } from "./ReplayBar";
import { layOutStage } from "./stage";

it.each([
  [2560, 1080, { width: 2560, height: 1080 }, 1, { width: 400 * (2560 / 1920), height: 100 }],
  [3440, 1080, { width: 1920 * 1.4, height: 1080 }, 1, { width: 400 * 1.4, height: 100 }],
  [960, 600, { width: 1920, height: 1200 }, 0.5, { width: 400, height: 100 * (1200 / 1080) }],
  [1930, 1080, { width: 1920, height: 1080 }, 1, undefined],
  [540, 960, { width: 1080, height: 1920 }, 0.5, undefined],
])("fills a window of %i × %i", (width, height, canvas, scale, box) => {
  const doc = documentOf(node("a", { width: 400 }));
  const stage = layOutStage(
    doc.screens[0]!,
    doc.canvas,
    { width, height },
    { adapt: true, fill: true },
  );
  expect(stage).toMatchObject({
    canvas: { width: expect.closeTo(canvas.width), height: expect.closeTo(canvas.height) },
    scale: expect.closeTo(scale),
  });
  // The boxes grow with the canvas; the stage itself is scaled evenly, so text keeps its shape.
  const stretched = stage.rects?.get("a");
  expect(stretched && { width: stretched.width, height: stretched.height }).toEqual(
    box && { width: expect.closeTo(box.width), height: expect.closeTo(box.height) },
  );
});

it.each([
  [1920, 1080, 1, { width: 1920, height: 1080 }],
  [3840, 2160, 2, { width: 1920, height: 1080 }],
  [1440, 900, 0.75, { width: 1920, height: 1200 }],
])("draws the screen on the whole of a %i × %i window", (width, height, scale, canvas) => {
  // Every box in the viewer measures as the window.
  const sized = (key: "clientWidth" | "clientHeight", value: number) =>
    vi.spyOn(HTMLElement.prototype, key, "get").mockReturnValue(value);
  const spies = [sized("clientWidth", width), sized("clientHeight", height)];
  vi.stubGlobal(
    "ResizeObserver",
    class {
      observe() {}
      disconnect() {}
    },
  );
  onTestFinished(() => {
    spies.forEach((spy) => spy.mockRestore());
    vi.unstubAllGlobals();
  });
  fakeNativeSide();
  showDocument(documentOf(node("a", { y: 980 })), "gt7");
  const { container, unmount } = render(<DashboardViewer pages={[]} />);
  const { style } = container.querySelector<HTMLElement>(".viewer-stage")!;
  const px = (value: string) => Math.round(parseFloat(value) * 100) / 100;
  expect({
    scale: Number(/scale\((.+)\)/.exec(style.transform)?.[1]),
    canvas: { width: px(style.width), height: px(style.height) },
    at: [px(style.left), px(style.top)],
  }).toEqual({ scale, canvas, at: [0, 0] });
  unmount();
});

it("draws the screen once its box has been measured, and keeps it", () => {
  // Drawn at a guessed scale first, every widget would render and lay out twice at start.
  const size = { width: 0, height: 0 };
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(() => size.width);
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockImplementation(() => size.height);
  const observers: (() => void)[] = [];
  const resized = () => observers.forEach((callback) => callback());
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(callback: () => void) {
        observers.push(callback);
      }
      observe() {}
      disconnect() {}
    },
  );
  fakeNativeSide();
  showDocument(documentOf(node("a")), "gt7");
  const { container, unmount } = render(<DashboardViewer pages={[]} />);
  expect(container.querySelector(".viewer-stage")).toBeNull();

  Object.assign(size, { width: 1440, height: 900 });
  act(resized);
  const stage = container.querySelector<HTMLElement>(".viewer-stage");
  expect(stage?.style.transform).toBe("scale(0.75)");
  // A box that loses its size later keeps its screen, and the widgets their state.
  Object.assign(size, { width: 0, height: 0 });
  act(resized);
  expect(container.querySelector(".viewer-stage")).toBe(stage);
  unmount();
});

it.each([
  ["to the left", 500, -61, 0, 699, 1],
  ["to the right", 500, 61, 40, 100, -1],
  ["too short", 500, 59, 0, 100, 0],
  ["too steep", 500, 90, 60, 100, 0],
  ["too slow", 500, 200, 0, 700, 0],
  ["from the edge", 20, 200, 0, 100, 0],
])("judges a swipe %s", (_, x, dx, dy, ms, step) => {
  const from = { clientX: x, clientY: 0, timeStamp: 0 };
  expect(swipeStep(from, { clientX: x + dx, clientY: dy, timeStamp: ms }, 1000)).toBe(step);
});

it("seeks at most every 300 ms during a drag, and once more on release", () => {
  const native = fakeNativeSide();
  const replay = { path: "", playing: true, speed: 1, positionMs: 0, durationMs: 60_000 };
  live.setStatus({ source: "replay", replay } as EngineStatus);
  render(<ReplayBar />);
  const slider = screen.getByRole("slider");
  for (let second = 1; second <= 9; second++) {
    fireEvent.change(slider, { target: { value: second * 1000 } });
    elapse(80);
  }
  fireEvent.pointerUp(slider);
  elapse(1000);
  expect(native.commands()).toEqual(
    [1000, 4000, 8000, 9000].map((ms) => ({ type: "replaySeek", ms })),
  );
});

it.each([
  ["ArrowRight", 3, 0],
  ["ArrowLeft", 0, 3],
  ["ArrowRight", 1, 2],
  ["3", 0, 2],
  ["x", 0, null],
])("goes on %s from screen %i to %j", (key, from, to) => {
  expect(screenForKey(key, from, DEFAULT_SETTINGS.shortcuts)).toBe(to);
});

it("keeps a dragged panel where it was put, through a reload of the settings", () => {
  const box = (left: number, top: number, width: number, height: number) =>
    ({ left, top, width, height }) as DOMRect;
  const panelAt = () => {
    const view = render(
      <div>
        <FloatingPanel positionKey="viewer.screens">screens</FloatingPanel>
      </div>,
    );
    const panel = view.container.querySelector<HTMLElement>(".viewer-panel")!;
    panel.getBoundingClientRect = () => box(450, 900, 100, 40);
    panel.parentElement!.getBoundingClientRect = () => box(0, 0, 1000, 1000);
    return { view, panel, grip: panel.querySelector<HTMLElement>(".viewer-grip")! };
  };
  // jsdom has no pointer events of its own.
  vi.stubGlobal("PointerEvent", MouseEvent);
  const first = panelAt();
  first.grip.setPointerCapture = () => undefined;
  fireEvent.pointerDown(first.grip, { clientX: 460, clientY: 910, pointerId: 1 });
  fireEvent.pointerMove(first.grip, { clientX: 160, clientY: 110, pointerId: 1 });
  fireEvent.pointerUp(first.grip, { pointerId: 1 });
  first.view.unmount();

  hydrateSettings(JSON.stringify(useSettings.getState()), "en");
  expect(panelAt().panel.style.inset).toBe("10% auto auto 15%");
});

it.each([
  [false, "en", "Keys 1–4 switch screens · F for full screen"],
  [true, "en", "Keys 1–4 switch screens · Esc to exit"],
  [false, "pt-BR", "Teclas 1–4 trocam de tela · F para tela cheia"],
  [true, "pt-BR", "Teclas 1–4 trocam de tela · Esc para sair"],
])("in full screen %s the key hint (%s) names only keys that act", (on, language, hint) => {
  useSettings.setState({ language });
  const { unmount } = render(
    <Hotspot screens={[]} current={0} fullscreen={{ on, toggle: () => undefined }} withExits />,
  );
  expect(screen.getByText(hint)).toBeTruthy();
  unmount();
  useSettings.setState({ language: "en" });
});
