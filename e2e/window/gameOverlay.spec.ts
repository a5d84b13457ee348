import { join } from "node:path";
import { expect, test, type CorvaneWindow } from "./fixture";

const OVERLAY = "Corvane overlay";
const TARGET = "Game";

/** A stand-in for the game: a window that counts the clicks it receives. */
function startGame(corvane: CorvaneWindow): { clicks: () => number } {
  const game = corvane.desktop.start("xev", "-name", TARGET, "-geometry", "600x400+100+100");
  let clicks = 0;
  game.stdout!.on("data", (chunk: Buffer) => {
    clicks += chunk.toString().split("ButtonPress event").length - 1;
  });
  return { clicks: () => clicks };
}

/** The colour on the screen at one point, as ImageMagick names it. */
function pixel(corvane: CorvaneWindow, x: number, y: number): string {
  const { desktop, home } = corvane;
  const file = join(home, "screen.png");
  desktop.run("import", "-window", "root", file);
  return desktop.run("convert", file, "-format", `%[pixel:p{${x},${y}}]`, "info:").trim();
}

test("the game overlay lets clicks through except in edit mode, and its shortcut toggles it", async ({
  corvane,
}, info) => {
  const { desktop } = corvane;
  desktop.start("xcompmgr");
  await corvane.prepare().launch();
  const { clicks } = startGame(corvane);
  await desktop.focus(TARGET);
  const click = async () => {
    const before = clicks();
    desktop.run("xdotool", "mousemove", "500", "400", "click", "1");
    await new Promise((resolve) => setTimeout(resolve, 500));
    return clicks() - before;
  };
  const screenshot = (name: string) =>
    desktop.run("import", "-window", "root", info.outputPath(`${name}.png`));
  expect(await click()).toBe(1);

  expect(
    await corvane.request("overlay_shortcuts", {
      toggle: " ctrl + shift + o ",
      edit: "Ctrl+Shift+E",
    }),
  ).toEqual({ failed: [] });

  // The first entry into edit mode builds the window, which takes the mouse and the focus at once.
  expect(await corvane.request("overlay_edit", { editing: true })).toEqual({
    shown: true,
    editing: true,
  });
  await expect.poll(() => desktop.findWindow(OVERLAY)).not.toBe("");
  await expect
    .poll(() => desktop.run("xdotool", "getactivewindow", "getwindowname").trim())
    .toBe(OVERLAY);
  const geometry = desktop.run("xdotool", "search", "--name", `^${OVERLAY}$`, "getwindowgeometry");
  expect(geometry).toContain("Geometry: 1600x1000");
  expect(await click()).toBe(0);

  // The page shows the game overlay screen with a grab box over each widget.
  const main = await corvane.driver.getWindowHandle();
  for (const handle of await corvane.driver.getAllWindowHandles()) {
    await corvane.driver.switchTo().window(handle);
    if (await corvane.driver.executeScript("return Boolean(window.__CORVANE_OVERLAY__)")) {
      break;
    }
  }
  const count = (selector: string) =>
    corvane.driver.executeScript(`return document.querySelectorAll("${selector}").length`);
  await expect.poll(() => count(".widget-slot")).toBe(12);
  await expect.poll(() => count(".overlay-grab")).toBe(12);
  // The page has laid the boxes out; the compositor shows them a moment later.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  screenshot("editing");

  // A drag moves the current lap by 100 screen pixels, 120 on the canvas, and is stored.
  desktop.run("xdotool", "mousemove", "150", "110", "mousedown", "1");
  desktop.run("xdotool", "mousemove", "200", "160", "sleep", "0.2", "mousemove", "250", "210");
  desktop.run("xdotool", "sleep", "0.2", "mouseup", "1");
  const currentLap = async () => {
    const text = await corvane.request<string | null>("load_document", { game: "gt7" });
    const doc = JSON.parse(text ?? "null");
    const node = doc?.screens[4].nodes.find(
      ({ type }: { type: string }) => type === "timing.currentLap",
    );
    return node && [node.x, node.y];
  };
  await expect.poll(currentLap).toEqual([152, 152]);

  desktop.run("xdotool", "key", "Escape");
  await expect
    .poll(() => corvane.request("overlay_state"))
    .toEqual({ shown: true, editing: false });
  await expect.poll(() => count(".overlay-grab")).toBe(0);
  await expect.poll(click).toBe(1);

  // The engineer's message shows over the game, delivered the way the shell delivers every event.
  await corvane.driver.executeScript(
    `window.__CORVANE_SHELL__.deliver(JSON.stringify(
      { t: "engineerMessage", d: { kind: "box", text: "Box this lap, fresh mediums" } }))`,
  );
  const message = () =>
    corvane.driver.executeScript(
      `return document.querySelector('[role="alert"].overlay-message')?.textContent ?? ""`,
    );
  await expect.poll(message).toBe("EngineerBox this lap, fresh mediums");
  await new Promise((resolve) => setTimeout(resolve, 500));
  screenshot("message");

  // Where the page draws nothing, the game shows through.
  await corvane.driver.switchTo().window(main);
  await expect.poll(() => pixel(corvane, 500, 400)).toBe("srgb(255,255,255)");
  screenshot("shown");

  // The shortcut reaches the overlay while the game has the keyboard.
  await desktop.focus(TARGET);
  desktop.run("xdotool", "key", "ctrl+shift+o");
  await expect
    .poll(() => corvane.request("overlay_state"))
    .toEqual({ shown: false, editing: false });
  await expect.poll(() => desktop.findWindow(OVERLAY)).toBe("");
  desktop.run("xdotool", "key", "ctrl+shift+o");
  await expect
    .poll(() => corvane.request("overlay_state"))
    .toEqual({ shown: true, editing: false });
  await expect.poll(() => desktop.findWindow(OVERLAY)).not.toBe("");
  expect(await click()).toBe(1);

  desktop.run("xdotool", "key", "ctrl+shift+e");
  await expect.poll(() => corvane.request("overlay_state")).toEqual({ shown: true, editing: true });
  await expect.poll(click).toBe(0);

  // The window manager holds Alt+F4 for itself.
  expect(
    await corvane.request("overlay_shortcuts", { toggle: "alt+f4", edit: "Ctrl+Shift+E" }),
  ).toEqual({ failed: ["toggle"] });
});
