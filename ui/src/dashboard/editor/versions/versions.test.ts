// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { useFollowing } from "@/state/following";
import { useNavigation } from "@/state/navigation";
import { clearScreen, resizeCanvas } from "../../document/screens";
import { commit, showDocument, undo, useDocument } from "../../document/store";
import { defaultDocument } from "../../document/templates";
import { documentOf, node } from "../../testing/documents";
import { setEditAlt, useEditor } from "../editorState";
import { applyTemplate } from "../templateAction";
import { restoreVersion, startOver } from "./versions";
import { watchVersions } from "./watcher";

const doc = () => useDocument.getState().doc!;

const fourScreens = { ...documentOf(node("old")), screens: documentOf().screens.slice(0, 4) };
const stored: Record<string, string> = {
  good: JSON.stringify(documentOf(node("restored"))),
  fourScreens: JSON.stringify(fourScreens),
};

function versionStore() {
  return fakeNativeSide({
    version_save: ({ label }) => ({ id: label, at: 0, label, bytes: 0 }),
    version_load: ({ id }) => stored[id] ?? "{]",
  });
}

beforeEach(() => {
  useEditor.setState(useEditor.getInitialState());
  useFollowing.setState(useFollowing.getInitialState());
  useNavigation.setState({ page: "dashboard", screen: 0, selection: [] });
  showDocument(documentOf(node("mine")), "gt7");
});

describe("starting over", () => {
  it("keeps the document as a version every time, also in the portrait view", async () => {
    const native = versionStore();
    setEditAlt(true);
    expect(await startOver()).toBe(true);
    expect(await startOver()).toBe(true);
    expect(native.sent("version_save").map(({ label }) => label)).toEqual([
      "Before starting over",
      "Before starting over",
    ]);
    expect(JSON.parse(native.sent("version_save")[0]!.json).screens[0].nodes[0].id).toBe("mine");
    expect(doc().canvas).toEqual({ width: 1920, height: 1080 });
    expect(doc().screens.map((screen) => screen.nodes.length)).toEqual([18, 15, 14, 15, 12, 7]);
    expect(doc().screens[0]?.alt).toBeUndefined();
  });

  it("goes ahead while following a driver, whose app refuses to keep a version", async () => {
    const native = fakeNativeSide({
      version_save: () => Promise.reject(new Error("not allowed: version_save")),
    });
    useFollowing.setState({ following: true });
    expect(await startOver()).toBe(true);
    expect(native.sent("version_save")).toHaveLength(1);
    expect(doc().screens[0]?.nodes.map(({ id }) => id)).not.toContain("mine");
  });
});

describe("restoring", () => {
  it("replaces the real document in the portrait view, and undo brings it back", async () => {
    versionStore();
    setEditAlt(true);
    expect(await restoreVersion("good")).toBe(true);
    expect(doc().screens[0]?.nodes.map(({ id }) => id)).toEqual(["restored"]);
    expect(doc().screens[0]?.alt).toBeUndefined();
    undo();
    expect(doc().screens[0]?.nodes.map(({ id }) => id)).toEqual(["mine"]);
  });

  it("brings a version of four screens back with the two overlays", async () => {
    versionStore();
    expect(await restoreVersion("fourScreens")).toBe(true);
    expect(
      doc()
        .screens.map(({ templateId }) => templateId)
        .slice(3),
    ).toEqual(["", "gameOverlay", "streamOverlay"]);
  });

  it("does nothing when the game changed while the version was read", async () => {
    let answer: (text: string) => void = () => undefined;
    fakeNativeSide({ version_load: () => new Promise<string>((resolve) => (answer = resolve)) });
    const before = doc();
    const restoring = restoreVersion("good");
    showDocument(documentOf(node("other game")), "f1");
    answer(stored.good!);
    expect(await restoring).toBeNull();
    expect(doc().screens[0]?.nodes.map(({ id }) => id)).toEqual(["other game"]);
    expect(before).not.toBe(doc());
  });

  it("changes nothing when the version is damaged", async () => {
    versionStore();
    const before = doc();
    expect(await restoreVersion("damaged")).toBe(false);
    expect(doc()).toBe(before);
  });
});

it("fills a cleared 2560 × 1440 screen from its template on the real canvas", () => {
  showDocument(resizeCanvas(defaultDocument("en", "gt7"), { width: 2560, height: 1440 }), "gt7");
  setEditAlt(true);
  commit("clear screen", (current) => clearScreen(current, 0));
  applyTemplate(0, "template");
  const lights = doc().screens[0]?.nodes.find((each) => each.type === "shift.lights");
  expect(lights).toMatchObject({ x: 480, y: 32, width: 1600, height: 75 });
});

describe("automatic versions", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  const recolour = (preset: string) =>
    commit("theme", (current) => ({
      ...current,
      theme: { preset, border: "off", borderColor: "", borderWidth: 2 },
    }));

  it("keeps one version for changes of one kind within five minutes", async () => {
    const native = versionStore();
    onTestFinished(watchVersions());
    recolour("day");
    vi.advanceTimersByTime(60_000);
    recolour("night");
    vi.advanceTimersByTime(5 * 60_000);
    recolour("carbon");
    commit("clear screen", (current) => clearScreen(current, 0));
    undo();
    await vi.advanceTimersByTimeAsync(0);
    expect(native.sent("version_save").map(({ label }) => label)).toEqual([
      "Before changing the colours",
      "Before changing the colours",
      "Before clearing a screen",
    ]);
  });

  it("keeps a copy every ten minutes of editing, and none without edits", async () => {
    const native = versionStore();
    onTestFinished(watchVersions());
    const periodic = () =>
      native.sent("version_save").filter(({ label }) => label === "Automatic (every 10 minutes)");
    for (let minute = 1; minute <= 25; minute++) {
      commit("edit", (current) => ({ ...current, name: `minute ${minute}` }));
      await vi.advanceTimersByTimeAsync(60_000);
    }
    expect(periodic().map(({ json }) => JSON.parse(json).name)).toEqual(["minute 10", "minute 20"]);
    await vi.advanceTimersByTimeAsync(30 * 60_000);
    expect(periodic()).toHaveLength(3);
    await vi.advanceTimersByTimeAsync(30 * 60_000);
    expect(periodic()).toHaveLength(3);
  });

  it("never keeps one for merged edits, and one when the editor is first opened", async () => {
    const native = versionStore();
    onTestFinished(watchVersions());
    commit("edit", (current) => ({ ...current, name: "a" }), "name");
    commit("edit", (current) => ({ ...current, name: "ab" }), "name");
    useNavigation.setState({ page: "editor" });
    useNavigation.setState({ page: "dashboard" });
    useNavigation.setState({ page: "editor" });
    await vi.advanceTimersByTimeAsync(0);
    expect(native.sent("version_save").map(({ label }) => label)).toEqual([
      "When the editor was opened",
    ]);
  });
});
