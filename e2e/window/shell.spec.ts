import { readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test, type CorvaneWindow } from "./fixture";

const size = (corvane: CorvaneWindow) => corvane.evaluate("return [innerWidth, innerHeight]");

/** Takes the page's place as the window's subscriber, collecting events in `window.events`. */
const takeOverEvents = (corvane: CorvaneWindow, acknowledge: boolean) =>
  corvane.evaluate(
    `window.events = [];
     await __CORVANE_SHELL__.subscribe((event) => {
       events.push(event);
       if (args[0] && event.t === "frame") __CORVANE_SHELL__.request("frame_ack", {});
     });`,
    acknowledge,
  );

test("the page is confined to itself", async ({ corvane }) => {
  await corvane.prepare().launch();
  const outcome = await corvane.evaluate(`
    const refused = new Set();
    addEventListener("securitypolicyviolation", (event) => refused.add(event.effectiveDirective));
    const add = (tag, members) => document.body.append(Object.assign(document.createElement(tag), members));
    add("script", { textContent: "window.injected = true" });
    add("iframe", { src: "/index.html" });
    await fetch("http://127.0.0.1:9/").catch(() => {});
    const opened = window.open("https://example.test/");
    location.href = "http://127.0.0.1:9/";
    await new Promise((resolve) => setTimeout(resolve, 500));
    return [location.href, opened, window.injected ?? false, [...refused].sort()];`);
  expect(outcome).toEqual([
    "corvane://app/",
    null,
    false,
    ["connect-src", "frame-src", "script-src-elem"],
  ]);
});

test("frames wait for their acknowledgement", async ({ corvane }) => {
  await corvane.prepare().launch();
  await corvane.request("engine_command", { cmd: { type: "startDemo" } });
  const framesInTwoSeconds = async (acknowledge: boolean) => {
    await takeOverEvents(corvane, acknowledge);
    return corvane.evaluate<number>(`
      await new Promise((resolve) => setTimeout(resolve, 2000));
      return events.filter((event) => event.t === "frame").length;`);
  };
  // Unacknowledged, one frame every quarter of a second; acknowledged, the demo's own 60 a second.
  const unacknowledged = await framesInTwoSeconds(false);
  expect(unacknowledged).toBeGreaterThanOrEqual(6);
  expect(unacknowledged).toBeLessThanOrEqual(11);
  // A loaded machine may miss some of the 120, but never falls to what the gate alone lets by.
  expect(await framesInTwoSeconds(true)).toBeGreaterThanOrEqual(40);
});

test("a page whose process dies is loaded again, and the demo goes on in it", async ({
  corvane,
}) => {
  const { desktop } = corvane;
  await corvane.prepare().launch();
  await corvane.request("engine_command", { cmd: { type: "startDemo" } });
  // WebDriver's session ends with the page's process, so the lap clock is watched on the screen.
  const { x, y, width, height } = await corvane.evaluate<DOMRect>(
    `return document.querySelector('[data-type="timing.currentLap"]').getBoundingClientRect()`,
  );
  const window = await desktop.focus("Corvane");
  const pixels = join(corvane.home, "clock.rgb");
  const clock = () => {
    const area = `${Math.floor(width)}x${Math.floor(height)}+${Math.ceil(x)}+${Math.ceil(y)}`;
    desktop.run("import", "-window", window, "-crop", area, "-depth", "8", `rgb:${pixels}`);
    return readFileSync(pixels);
  };
  // The splash fades out in half a second: a clock that changes for longer is running.
  const ticking = async () => {
    let last = clock();
    for (let step = 0; step < 3; step++) {
      await new Promise((resolve) => setTimeout(resolve, 400));
      const now = clock();
      if (now.equals(last)) {
        return false;
      }
      last = now;
    }
    return true;
  };
  await expect.poll(ticking).toBe(true);

  const crashed = corvane.pageProcess();
  process.kill(crashed, "SIGKILL");
  await expect.poll(() => corvane.pageProcess()).not.toBe(crashed);
  await expect.poll(ticking, { timeout: 20_000 }).toBe(true);
  expect(corvane.log()).toContain("the page of window main crashed and is loaded again");
});

test("the window closes only once saved, and comes back at its size", async ({ corvane }) => {
  const { desktop } = corvane;
  await corvane.prepare().launch();
  expect(await size(corvane)).toEqual([1440, 900]);
  desktop.run("xdotool", "windowsize", await desktop.focus("Corvane"), "500", "700");
  await expect.poll(() => size(corvane)).toEqual([960, 700]);

  await takeOverEvents(corvane, false);
  const received = (type: string) =>
    corvane.evaluate<{ requestId: number }[]>(
      "return events.filter((event) => event.t === args[0]).map((event) => event.d)",
      type,
    );
  await desktop.askToClose("Corvane");
  await expect.poll(() => received("flush")).toHaveLength(1);
  await corvane.request("flushed", { ...(await received("flush"))[0], ok: false });
  await expect
    .poll(() => received("notice"))
    .toContainEqual({ kind: "error", key: "error.saveBeforeClose", detail: "" });

  await corvane.driver.navigate().refresh();
  await expect.poll(() => corvane.text()).toContain("LAST LAP");
  await desktop.askToClose("Corvane");
  await expect.poll(() => desktop.findWindow("Corvane")).toBe("");
  expect(corvane.log()).toMatch(/window closing \(UI save wait \d+ ms\)/);

  await corvane.launch();
  expect(await size(corvane)).toEqual([960, 700]);
});

test("borderless full screen covers the monitor and gives the window back", async ({ corvane }) => {
  await corvane.prepare().launch();
  expect(await corvane.request("list_monitors")).toEqual([
    // Xvfb names its one monitor "screen".
    { index: 0, name: "screen", width: 1600, height: 1000, primary: true },
  ]);
  await corvane.request("set_fullscreen", { fullscreen: true, borderless: true, monitor: 0 });
  await expect.poll(() => size(corvane)).toEqual([1600, 1000]);
  expect(await corvane.request("is_fullscreen")).toBe(true);

  await corvane.request("set_fullscreen", { fullscreen: false });
  await expect.poll(() => size(corvane)).toEqual([1440, 900]);
  expect(await corvane.request("is_fullscreen")).toBe(false);
});

test("full screen gives the window back where it was", async ({ corvane }) => {
  await corvane.prepare().launch();
  const place = () => {
    const id = corvane.desktop.findWindow("Corvane");
    return corvane.desktop.run("xdotool", "getwindowgeometry", id).replace(/^Window.*\n/, "");
  };
  await expect.poll(() => size(corvane)).toEqual([1440, 900]);
  const before = place();
  // No monitor named: the window moves onto the one it is on, 40 px in, before it fills it.
  await corvane.request("set_fullscreen", { fullscreen: true });
  await expect.poll(() => size(corvane)).toEqual([1600, 1000]);
  expect(await corvane.request("is_fullscreen")).toBe(true);

  await corvane.request("set_fullscreen", { fullscreen: false });
  await expect.poll(() => size(corvane)).toEqual([1440, 900]);
  await expect.poll(place).toBe(before);
  expect(await corvane.request("is_fullscreen")).toBe(false);
});

test("a page opens in a pane that closes by itself", async ({ corvane }) => {
  await corvane.prepare().launch();
  await corvane.request("open_window", { page: "settings", title: "Pit wall" });
  await corvane.desktop.focus("Pit wall");
  expect(await corvane.request("list_windows")).toEqual(["settings"]);
  // A pane whose page is still loading cannot confirm, and stays.
  await expect(async () => {
    await corvane.desktop.askToClose("Pit wall");
    await expect.poll(() => corvane.request("list_windows"), { timeout: 2000 }).toEqual([]);
  }).toPass();
});

test("a pane whose page stays silent stays open", async ({ corvane }) => {
  await corvane.prepare().launch();
  await corvane.request("open_window", { page: "tools", title: "Pit wall" });
  await corvane.desktop.focus("Pit wall");
  const main = await corvane.driver.getWindowHandle();
  const handles = await corvane.driver.getAllWindowHandles();
  await corvane.driver.switchTo().window(handles.find((handle) => handle !== main)!);
  await corvane.untilStarted();
  await takeOverEvents(corvane, false);
  const received = () => corvane.evaluate("return events.map((event) => event.t)");

  await corvane.desktop.askToClose("Pit wall");
  await expect.poll(received).toContain("flush");
  // It is given six seconds to answer.
  await expect.poll(received, { timeout: 9000 }).toContain("notice");
  expect(await corvane.request("list_windows")).toEqual(["tools"]);
  expect(corvane.desktop.findWindow("Pit wall")).not.toBe("");
});

test("a real dialog saves a file and opens it again", async ({ corvane }) => {
  const { desktop } = corvane;
  await corvane.prepare().launch();
  const path = join(corvane.home, "volta.txt");
  const throughDialog = async (method: string, params: object) => {
    await corvane.evaluate("window.answer = __CORVANE_SHELL__.request(...args)", method, params);
    await desktop.answerFileDialog("Notes", path);
    return corvane.evaluate("return answer");
  };

  const notes = { filterName: "Notes", ext: "txt" };
  expect(await throughDialog("save_text_file", { ...notes, content: "Última" })).toEqual({
    saved: true,
    name: "volta.txt",
  });
  expect(readFileSync(path, "utf8")).toBe("Última");
  expect(await corvane.request("read_text_file", { path })).toEqual({
    failure: "file access denied",
  });
  expect(await throughDialog("pick_open_path", notes)).toBe(path);
  expect(await corvane.request("read_text_file", { path })).toBe("Última");
});

test("files outside the data folder need the grant of a dialog", async ({ corvane }) => {
  await corvane.prepare().launch();
  const outside = join(corvane.home, "outside.gt7rec");
  writeFileSync(outside, "");
  symlinkSync(outside, join(corvane.dataDir, "inside.gt7rec"));
  const denied = { failure: "file access denied: choose the file in the dialog" };
  const command = (cmd: unknown) => corvane.request("engine_command", { cmd });

  expect(await corvane.request("read_text_file", { path: outside })).toEqual({
    failure: "file access denied",
  });
  expect(await command({ type: "trackExport", id: "x", path: outside })).toEqual(denied);
  expect(await command(["trackExport", "x", outside])).toEqual(denied);
  expect(
    await command({ type: "loadReplay", path: join(corvane.dataDir, "inside.gt7rec") }),
  ).toEqual(denied);
  expect(await command(["loadReplay", outside])).toEqual(denied);
  expect(await command(["noSuchCommand"])).toEqual({
    failure: expect.stringMatching(/^invalid command: /),
  });
});

test("a saved document reaches the other windows only", async ({ corvane }) => {
  await corvane.prepare().launch();
  await corvane.request("open_window", { page: "editor", title: "Pit wall" });
  await corvane.desktop.focus("Pit wall");
  const handles = await corvane.driver.getAllWindowHandles();
  const main = await corvane.driver.getWindowHandle();
  const pane = handles.find((handle) => handle !== main)!;
  const collect =
    "window.synced = []; await __CORVANE_SHELL__.subscribe((e) => e.t === 'synced' && synced.push(e.d));";
  await corvane.driver.switchTo().window(pane);
  await corvane.untilStarted();
  await corvane.evaluate(collect);
  await corvane.driver.switchTo().window(main);
  await corvane.evaluate(collect);

  const saved = { json: "{}", game: "gt7", origin: "main-window" };
  expect(await corvane.request("save_document", saved)).toBeNull();
  await corvane.driver.switchTo().window(pane);
  // The main window's page saves documents of its own as well.
  await expect
    .poll(() => corvane.evaluate("return synced"))
    .toContainEqual({ what: "document", game: "gt7", origin: "main-window" });
  await corvane.driver.switchTo().window(main);
  expect(await corvane.evaluate("return synced")).toEqual([]);
});

test("a notification reaches the desktop's service", async ({ corvane }) => {
  const service = "org.freedesktop.Notifications";
  let traffic = "";
  corvane.desktop.start("dbus-test-tool", "echo", `--name=${service}`);
  corvane.desktop.start("dbus-monitor", `interface=${service}`).stdout!.on("data", (chunk) => {
    traffic += chunk;
  });
  await corvane.prepare().launch();
  expect(await corvane.request("notify", { title: "Box", body: "<b>now" })).toBeNull();
  await expect.poll(() => traffic).toMatch(/"Corvane".*"Box".*"&lt;b&gt;now"/s);
});
