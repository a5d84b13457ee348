import type { Locator, Page } from "@playwright/test";
import { expect, test, type Corvane } from "../fixtures";

const widget = (page: Page, type: string) => page.locator(`[data-type="${type}"]`);

function pixels(canvas: Locator): Promise<string> {
  return canvas.evaluate((element: HTMLCanvasElement) => element.toDataURL());
}

for (const [game, count] of [
  ["gt7", 18],
  ["f1", 23],
] as const) {
  test(`the ${game} demo brings its own dashboards to life`, async ({ corvane, page }) => {
    await corvane.open();
    await expect(page.getByText("WAITING FOR GT7")).toBeVisible();
    await corvane.request("engine_command", { cmd: { type: "startDemo", game } });

    await expect(page.getByText("DEMO DATA", { exact: true })).toBeVisible();
    await expect(page.locator(".widget")).toHaveCount(count);
    await expect(widget(page, "speed.number")).toContainText(/[1-9]\d+km\/h/);
    for (const key of ["1", "2", "3", "4"]) {
      await page.keyboard.press(key);
      const canvas = page
        .locator('[data-type^="map."] canvas, [data-type="chart.fuel"] canvas')
        .last();
      const before = await pixels(canvas);
      await expect.poll(() => pixels(canvas)).not.toBe(before);
      await expect(page.locator(".viewer-stage")).not.toContainText(
        /NaN|undefined|could not be drawn/,
      );
    }
  });
}

test("keys wrap round the screens, and a wide window widens the boxes", async ({
  corvane,
  page,
}) => {
  await page.setViewportSize({ width: 2560, height: 1080 });
  await corvane.open();
  await page.keyboard.press("4");
  await expect(page.locator(".viewer-screen-name")).toHaveText("Strategy");
  await page.keyboard.press("ArrowRight");

  await expect
    .poll(() => widget(page, "gear.large").boundingBox())
    .toEqual({ x: 1080, y: 190, width: 400, height: 380 });
});

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

const overlap = (a: Box, b: Box) =>
  a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;

function boxes(elements: Locator): Promise<Box[]> {
  return elements.evaluateAll((shown) =>
    shown.map((element) => {
      const { left, top, right, bottom } = element.getBoundingClientRect();
      return { left, top, right, bottom };
    }),
  );
}

/** How many widgets of the screen shown lie under any of the elements. */
async function widgetsUnder(page: Page, elements: Locator): Promise<number> {
  const covers = await boxes(elements);
  const widgets = await boxes(page.locator(".widget"));
  return widgets.filter((widget) => covers.some((cover) => overlap(widget, cover))).length;
}

/** The dashboard in a window of this size, with the demo's figures and its badge on it. */
async function demoAt(corvane: Corvane, page: Page, size: { width: number; height: number }) {
  await page.setViewportSize(size);
  await corvane.open();
  await corvane.request("engine_command", { cmd: { type: "startDemo", game: "gt7" } });
  await expect(page.locator(".viewer-demo")).toBeVisible();
}

for (const { width, height } of [
  { width: 1440, height: 900 },
  { width: 1280, height: 800 },
  { width: 1000, height: 1700 },
]) {
  test(`at ${width} × ${height} neither the demo badge nor a toast lies on a widget`, async ({
    corvane,
    page,
  }) => {
    await demoAt(corvane, page, { width, height });
    // The demo records nothing, and says so in an error toast, the widest kind there is.
    await corvane.request("engine_command", { cmd: { type: "startRecording" } });
    await expect(page.locator(".toast")).toHaveCount(1);
    const covers = page.locator(".viewer-demo, .toast");
    for (const key of ["2", "3", "4", "1"]) {
      await page.keyboard.press(key);
      await expect(page.locator(".viewer-screen-name")).toBeVisible();
      expect(await widgetsUnder(page, covers), `screen ${key}`).toBe(0);
    }
  });
}

test("a screen of the window's own shape fills it, at its own scale", async ({ corvane, page }) => {
  await page.setViewportSize({ width: 1920, height: 1080 });
  await corvane.open();
  await corvane.request("engine_command", { cmd: { type: "startDemo", game: "gt7" } });
  await expect(page.getByText("DEMO DATA", { exact: true })).toBeVisible();
  await expect
    .poll(() => page.locator(".viewer-stage").boundingBox())
    .toEqual({
      x: 0,
      y: 0,
      width: 1920,
      height: 1080,
    });
  await expect(widget(page, "gear.large")).toHaveCount(1);
  expect(await widget(page, "gear.large").boundingBox()).toEqual({
    x: 810,
    y: 190,
    width: 300,
    height: 380,
  });
});

/** Notices from what the engine refuses, three and then five; the longest carry a bug report. */
const REFUSED = [
  [{ type: "startRecording" }],
  [
    { type: "connectGame", game: "ac", ip: null, port: null },
    { type: "startDemo", game: "gt7" },
  ],
  [
    { type: "connectLive", ip: "", mode: "AUTO" },
    { type: "startDemo", game: "gt7" },
  ],
  [{ type: "setStoredReference", sessionId: "none", lap: 1 }],
  [{ type: "setSectors", boundaries: Array.from({ length: 40 }, (_, at) => at / 40) }],
];

/** Whether each toast is inside the window, with its whole text in sight. */
function readWhole(toasts: Locator): Promise<boolean[]> {
  return toasts.evaluateAll((all) =>
    all.map((toast) => {
      const text = toast.querySelector("p")!;
      const { left, top, right, bottom } = toast.getBoundingClientRect();
      const inside = left >= 0 && top >= 0 && right <= innerWidth && bottom <= innerHeight;
      const whole = text.scrollWidth <= text.clientWidth && text.scrollHeight <= text.clientHeight;
      return inside && whole;
    }),
  );
}

for (const { width, height } of [
  { width: 1440, height: 900 },
  { width: 1280, height: 800 },
]) {
  test.describe(() => {
    test.use({ settings: { language: "pt-BR" } });
    test(`at ${width} × ${height} every notice is read whole, three of them on no widget`, async ({
      corvane,
      page,
    }) => {
      await demoAt(corvane, page, { width, height });
      const toasts = page.locator(".toast");
      const refuse = async (count: number) => {
        for (const cmd of REFUSED.slice(0, count).flat()) {
          await corvane.request("engine_command", { cmd });
        }
      };
      await refuse(3);
      await expect(toasts).toHaveCount(3);
      expect(await readWhole(toasts)).toEqual([true, true, true]);
      expect(await widgetsUnder(page, toasts)).toBe(0);

      await refuse(5);
      await expect(toasts).toHaveCount(5);
      await expect(page.locator(".viewer-demo")).toBeVisible();
      expect(await readWhole(toasts)).toEqual([true, true, true, true, true]);
      const placed = await boxes(toasts);
      const onOthers = placed.filter((one, at) =>
        placed.some((other, i) => i !== at && overlap(one, other)),
      );
      expect(onOthers).toEqual([]);
    });
  });
}

test("the hotspot stays where it is dragged, inside the window", async ({
  corvane,
  page,
  bridge,
}) => {
  await corvane.open();
  const hotspot = page.locator(".viewer-hotspot");
  const grip = hotspot.locator(".viewer-grip");
  const home = await hotspot.boundingBox();
  const stored = () => bridge.readJson<{ floatPos?: object }>("settings.json")?.floatPos;

  await grip.hover();
  await page.mouse.down();
  await page.mouse.move(1435, 500, { steps: 4 });
  await page.mouse.up();
  await expect.poll(stored).toHaveProperty(["viewer.screens"]);
  await corvane.open();
  const moved = (await hotspot.boundingBox())!;
  expect(moved.x + moved.width).toBeCloseTo(1440, 0);

  await grip.dblclick();
  expect(await hotspot.boundingBox()).toEqual(home);
  await expect.poll(stored).toEqual({});
});

test.describe("with the frame rate capped at 30", () => {
  test.use({ settings: { viewerFps: 30 } });

  test("a running clock changes no more often than that", async ({ corvane, page }) => {
    await corvane.open();
    await corvane.request("engine_command", { cmd: { type: "startDemo", game: "gt7" } });
    const clock = widget(page, "timing.currentLap");
    await expect(clock).toContainText(/0:0[1-9]/);

    const changesPerSecond = await clock.evaluate(async (element) => {
      let changes = 0;
      const start = performance.now();
      new MutationObserver(() => changes++).observe(element, {
        characterData: true,
        subtree: true,
      });
      await new Promise((resolve) => setTimeout(resolve, 2000));
      return (changes * 1000) / (performance.now() - start);
    });
    expect(changesPerSecond).toBeGreaterThan(0);
    expect(changesPerSecond).toBeLessThan(33);
  });
});

for (const [width, height, language, waiting] of [
  [1440, 900, "en", "WAITING FOR GT7"],
  [1280, 800, "pt-BR", "AGUARDANDO GT7"],
] as const) {
  test.describe(() => {
    test.use({ settings: { language } });
    test(`at ${width} × ${height} in ${language} the alerts stand below the waiting banner`, async ({
      corvane,
      page,
    }) => {
      await page.setViewportSize({ width, height });
      await corvane.open();
      await expect.poll(() => corvane.request("load_document", { game: "gt7" })).not.toBeNull();
      const doc = JSON.parse(await corvane.request<string>("load_document", { game: "gt7" }));
      const always = { enabled: true, channel: "connection.state", op: ">=", value: 0 };
      doc.alerts = [{ ...always, id: "a1", name: "Lost", message: "CONNECTION LOST" }];
      await corvane.request("save_document", {
        json: JSON.stringify(doc),
        game: "gt7",
        origin: "t",
      });
      await corvane.open();
      const banner = page.getByText(waiting);
      await expect(banner).toBeVisible();
      await expect(page.locator(".alert-banner")).toBeVisible();
      const [alert] = await boxes(page.locator(".alert-banner"));
      const [status] = await boxes(banner);
      expect(overlap(alert!, status!)).toBe(false);
      expect(alert!.top).toBeGreaterThanOrEqual(status!.bottom);
    });
  });
}

test.describe(() => {
  test.use({ settings: { alertsMuted: true } });
  test("muted alert banners are written in the muted colour", async ({ corvane, page }) => {
    await corvane.open();
    await expect.poll(() => corvane.request("load_document", { game: "gt7" })).not.toBeNull();
    const doc = JSON.parse(await corvane.request<string>("load_document", { game: "gt7" }));
    const always = { enabled: true, channel: "connection.state", op: ">=", value: 0 };
    doc.alerts = [
      { ...always, id: "a1", name: "Warning", message: "CHECK", severity: "warning" },
      { ...always, id: "a2", name: "Critical", message: "BOX", severity: "critical" },
    ];
    await corvane.request("save_document", { json: JSON.stringify(doc), game: "gt7", origin: "t" });
    await corvane.open();
    const banners = page.locator(".alert-banner");
    await expect(banners).toHaveText(["CHECK", "BOX"]);
    const colours = await banners.evaluateAll((shown) => {
      const probe = document.createElement("span");
      probe.style.color = "var(--muted)";
      document.body.append(probe);
      const muted = getComputedStyle(probe).color;
      probe.remove();
      return shown.map((banner) => getComputedStyle(banner).color === muted);
    });
    expect(colours).toEqual([true, true]);
  });
});

test("during a replay the notices lie on no widget, and stand above the replay bar while it shows", async ({
  corvane,
  page,
  playStation,
}) => {
  await page.setViewportSize({ width: 1440, height: 900 });
  await corvane.open();
  const send = (cmd: object) => corvane.request("engine_command", { cmd });
  playStation.playing = true;
  await send({ type: "connectLive", ip: playStation.address, mode: "AUTO" });
  await expect(page.locator(".viewer-status")).not.toContainText("WAITING", { timeout: 15_000 });
  await send({ type: "startRecording" });
  await expect(page.getByText("Recording started", { exact: false })).toBeVisible();
  await page.waitForTimeout(2000);
  await send({ type: "stopRecording" });
  await send({ type: "disconnect" });
  const recorded = async () => {
    const newest = { filters: {}, offset: 0, limit: 1, sort: "newest" };
    type Rows = { items: { recordingPath: string | null }[] };
    return (await corvane.request<Rows>("query_sessions", newest)).items[0]?.recordingPath ?? null;
  };
  await expect.poll(recorded).not.toBeNull();
  const path = await recorded();
  await corvane.request("dev_dialog", { path });
  const chosen = await corvane.request<string>("open_recording");
  await send({ type: "loadReplay", path: chosen });
  await expect(page.locator(".replay-bar")).toBeAttached();

  // None of these ends the replay.
  await send({ type: "startRecording" });
  await send({ type: "setStoredReference", sessionId: "none", lap: 1 });
  const toasts = page.locator(".toast");
  await expect(toasts).not.toHaveCount(0);
  await page.mouse.move(0, 0);
  await expect(page.locator(".replay-bar")).toBeHidden({ timeout: 5000 });
  expect(await readWhole(toasts)).not.toContain(false);
  expect(await widgetsUnder(page, toasts)).toBe(0);

  await page.mouse.move(700, 400);
  await expect(page.locator(".replay-bar")).toBeVisible();
  const [bar] = await boxes(page.locator(".replay-bar"));
  await expect
    .poll(async () => (await boxes(toasts)).every((toast) => toast.bottom <= bar!.top))
    .toBe(true);
});
