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
  screenshot("editing");
  expect(await click()).toBe(0);

  await corvane.request("overlay_edit", { editing: false });
  await expect.poll(click).toBe(1);

  // The page shows the game overlay screen, and where it draws nothing the game shows through.
  const main = await corvane.driver.getWindowHandle();
  for (const handle of await corvane.driver.getAllWindowHandles()) {
    await corvane.driver.switchTo().window(handle);
    if (await corvane.driver.executeScript("return Boolean(window.__CORVANE_OVERLAY__)")) {
      break;
    }
  }
  await expect
    .poll(() =>
      corvane.driver.executeScript("return document.querySelectorAll('.widget-slot').length"),
    )
    .toBe(12);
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
