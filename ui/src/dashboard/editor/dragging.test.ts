import { describe, expect, it } from "vitest";
import { node } from "../testing/documents";
import {
  guideCandidates,
  inMarquee,
  minimumBox,
  previewMove,
  resizedBox,
  startRectsOf,
  stretchAll,
  type DragRules,
} from "./dragging";

const canvas = { width: 1920, height: 1080 };
const rules: DragRules = { grid: 8, scale: 1, canvas, freely: false, constrained: false };

const nodes = [
  node("g", { type: "group", x: 100, y: 100, width: 300, height: 100 }),
  node("a", { parentId: "g", x: 100, y: 100, width: 100, height: 100 }),
  node("b", { parentId: "g", x: 300, y: 100, width: 100, height: 100 }),
  node("c", { x: 1000, y: 503, width: 200, height: 100 }),
  node("hidden", { x: 700, y: 700, hidden: true }),
];

describe("moving", () => {
  const start = startRectsOf(nodes, ["g"]);
  const neighbours = guideCandidates(nodes, start, canvas);

  it("takes a group's members along and lines up with a still widget", () => {
    const { rects, guides } = previewMove(["g"], start, neighbours, { x: 3, y: 401 }, rules);
    expect([rects.get("a")?.y, rects.get("b")?.x]).toEqual([503, 304]);
    expect(guides).toEqual([{ axis: "y", pos: 503 }]);
  });

  it("stays on the grid with Alt, along one axis with Shift, and inside the canvas", () => {
    const free = previewMove(
      ["g"],
      start,
      neighbours,
      { x: 3, y: 401 },
      { ...rules, freely: true },
    );
    expect([free.rects.get("g")?.y, free.guides]).toEqual([504, []]);
    const straight = { ...rules, constrained: true, freely: true };
    expect(
      previewMove(["g"], start, neighbours, { x: 40, y: 9 }, straight).rects.get("g"),
    ).toMatchObject({ x: 144, y: 104 });
    expect(
      previewMove(["g"], start, neighbours, { x: 9000, y: -900 }, rules).rects.get("g"),
    ).toMatchObject({ x: 1620, y: 0 });
  });

  it("lets hidden widgets and those being moved attract nothing", () => {
    expect(neighbours.map((rect) => ("id" in rect ? rect.id : "canvas"))).toEqual(["canvas", "c"]);
  });
});

describe("resizing", () => {
  it("keeps the proportions with Shift: the east handle leaves the west edge", () => {
    const box = { x: 100, y: 100, width: 200, height: 100 };
    const shifted = { ...rules, grid: 0, constrained: true };
    expect(resizedBox(box, "e", { x: 100, y: 0 }, { width: 8, height: 8 }, shifted)).toEqual({
      x: 100,
      y: 100,
      width: 300,
      height: 150,
    });
    expect(resizedBox(box, "n", { x: 0, y: -100 }, { width: 8, height: 8 }, shifted)).toEqual({
      x: 100,
      y: 0,
      width: 400,
      height: 200,
    });
  });

  it("stops at the smallest size and cuts off what leaves the canvas", () => {
    const box = { x: 1800, y: 100, width: 100, height: 100 };
    const min = { width: 40, height: 30 };
    expect(resizedBox(box, "sw", { x: 500, y: -500 }, min, rules)).toMatchObject({
      width: 40,
      height: 30,
    });
    expect(resizedBox(box, "e", { x: 500, y: 0 }, min, rules)).toMatchObject({
      x: 1800,
      width: 120,
    });
  });

  it("scales a group's members with it", () => {
    const start = startRectsOf(nodes, ["g"]);
    const to = { x: 100, y: 100, width: 600, height: 200 };
    const stretched = stretchAll(start, start.get("g")!, to);
    expect(stretched.get("b")).toEqual({ x: 500, y: 100, width: 200, height: 200 });
  });

  it("squeezes a set only as far as its most demanding member allows", () => {
    const box = { x: 0, y: 0, width: 400, height: 200 };
    const members = [
      { rect: { x: 0, y: 0, width: 100, height: 100 }, min: { width: 50, height: 10 } },
      { rect: { x: 300, y: 0, width: 100, height: 200 }, min: { width: 10, height: 100 } },
    ];
    expect(minimumBox(box, members)).toEqual({ width: 200, height: 100 });
  });
});

it("selects by marquee the visible top-level widgets it overlaps, not those it touches", () => {
  expect(inMarquee(nodes, { x: 150, y: 150, width: 850, height: 400 })).toEqual(["g"]);
  expect(inMarquee(nodes, { x: 150, y: 150, width: 851, height: 400 })).toEqual(["g", "c"]);
});
