import type { Locator, Page } from "@playwright/test";
import { expect, test } from "../fixtures";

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

test("in portrait the demo badge lies on no widget of any screen", async ({ corvane, page }) => {
  await page.setViewportSize({ width: 1000, height: 1700 });
  await corvane.open();
  await corvane.request("engine_command", { cmd: { type: "startDemo", game: "gt7" } });
  const badge = page.getByText("DEMO DATA", { exact: true });
  await expect(badge).toBeVisible();
  const { x, y, width, height } = (await badge.boundingBox())!;
  for (const key of ["2", "3", "4", "1"]) {
    await page.keyboard.press(key);
    await expect(page.locator(".viewer-screen-name")).toBeVisible();
    const covered = await page.locator(".widget").evaluateAll(
      (widgets, badge) =>
        widgets
          .map((element) => element.getBoundingClientRect())
          .filter(({ left, right }) => left < badge.x + badge.width && right > badge.x)
          .filter(({ top, bottom }) => top < badge.y + badge.height && bottom > badge.y).length,
      { x, y, width, height },
    );
    expect(covered, `screen ${key}`).toBe(0);
  }
});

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
