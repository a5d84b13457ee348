// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { useSettings } from "@/settings/store";
import { useNavigation } from "@/state/navigation";
import { alternateDocument } from "../document/alternate";
import { resizeCanvas } from "../document/screens";
import { showDocument, undo, useDocument } from "../document/store";
import { defaultDocument } from "../document/templates";
import { documentOf, node } from "../testing/documents";
import { editDocument, editView } from "./editing";
import { setEditAlt, useEditor } from "./editorState";
import { addWidget, copySelection, nudge, paste, select, selectedNodes } from "./operations";

const doc = () => useDocument.getState().doc!;
const nodesOf = (screen = 0) => doc().screens[screen]!.nodes;

beforeEach(() => {
  useEditor.setState(useEditor.getInitialState());
  useNavigation.setState({ screen: 0, selection: [] });
  useSettings.setState({ editor: { grid: true, snap: true, gridSize: 8 } });
  showDocument(documentOf(node("a", { x: 100, y: 100 })), "gt7");
});

describe("widgets", () => {
  it("pastes twice without copying again, each paste 24 px past the last", () => {
    select(["a"]);
    copySelection();
    paste();
    paste();
    const [, first, second] = nodesOf();
    expect([first?.x, second?.x, second?.y]).toEqual([124, 148, 148]);
    expect(useNavigation.getState().selection).toEqual([second?.id]);
  });

  it("pastes a node copied out of a group at the top level", () => {
    showDocument(
      documentOf(
        node("g", { type: "group" }),
        node("a", { parentId: "g" }),
        node("b", { parentId: "g", x: 300 }),
      ),
      "gt7",
    );
    select(["a"]);
    copySelection();
    paste();
    expect(selectedNodes()).toMatchObject([{ parentId: null, x: 24 }]);
  });

  it("keeps 200 nudges of 201 as undo steps", () => {
    select(["a"]);
    for (let step = 0; step < 201; step++) {
      nudge(1, 0);
    }
    expect(nodesOf()[0]?.x).toBe(301);
    let undos = 0;
    while (useDocument.getState().past.length > 0) {
      undo();
      undos++;
    }
    expect([undos, nodesOf()[0]?.x]).toEqual([200, 101]);
  });

  it("shares what a nudge leaves alone between the history's documents", () => {
    showDocument(documentOf(node("a", { x: 100 }), node("b", { x: 400 })), "gt7");
    select(["a"]);
    for (let step = 0; step < 200; step++) {
      nudge(1, 0);
    }
    const { past } = useDocument.getState();
    const still = past[0]!.before.screens[0]!.nodes[1];
    for (const { before, after } of past) {
      expect(after.screens[0]!.nodes[1]).toBe(still);
      expect(after.screens[1]).toBe(before.screens[1]);
      expect(after.alerts).toBe(past[0]!.before.alerts);
    }
  });

  it("leaves locked widgets where they are", () => {
    showDocument(documentOf(node("a", { locked: true })), "gt7");
    select(["a"]);
    nudge(10, 10);
    expect(useDocument.getState().past).toHaveLength(0);
  });

  it.each([
    [true, { x: 145, y: 53 }, { x: 8, y: 0 }],
    [true, { x: 250, y: 190 }, { x: 112, y: 104 }],
    [false, { x: 250.4, y: 190.6 }, { x: 110, y: 101 }],
  ])("drops a 280 × 180 widget centred on the point, snapping: %s", (snap, at, corner) => {
    useSettings.setState({ editor: { grid: true, snap, gridSize: 8 } });
    addWidget("speed.number", at);
    expect(selectedNodes()).toMatchObject([{ ...corner, width: 280, height: 180 }]);
  });

  it("adds nothing for a type it does not know", () => {
    addWidget("no.such.widget");
    expect(nodesOf()).toHaveLength(1);
  });
});

describe("in the other orientation", () => {
  beforeEach(() => {
    showDocument(defaultDocument("en", "gt7"), "gt7");
    setEditAlt(true);
  });

  it("changes the real canvas, and drops the portrait arrangement", () => {
    select([nodesOf()[0]!.id]);
    nudge(10, 0);
    expect(doc().screens[0]?.alt).toBeDefined();
    editDocument("canvas", (real) => resizeCanvas(real, { width: 1080, height: 1920 }));
    expect(doc().canvas).toEqual({ width: 1080, height: 1920 });
    expect(doc().screens[0]?.alt).toBeUndefined();
  });

  it("stores a portrait map for a move and none for a pure property change", () => {
    const landscape = nodesOf();
    const [first] = alternateDocument(doc()).screens[0]!.nodes;
    select([first!.id]);
    editView("edit", (view) => ({
      ...view,
      screens: view.screens.map((screen, index) =>
        index === 0
          ? { ...screen, nodes: screen.nodes.map((each) => ({ ...each, name: `${each.name}!` })) }
          : screen,
      ),
    }));
    expect(doc().screens[0]?.alt).toBeUndefined();
    nudge(8, 0);
    expect(Object.keys(doc().screens[0]?.alt ?? {})).toHaveLength(18);
    expect(nodesOf().map(({ x, y, width, height }) => [x, y, width, height])).toEqual(
      landscape.map(({ x, y, width, height }) => [x, y, width, height]),
    );
  });
});
