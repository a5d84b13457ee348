import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import type { Locator, Page } from "@playwright/test";
import { expect, test } from "../fixtures";

const DEVTOOLS =
  process.env.CORVANE_DEVTOOLS ?? join(import.meta.dirname, "../../build/bin/corvane-devtools");
const SPA = join(
  import.meta.dirname,
  "../../../shared/games/captures/gt7-c-spa-3laps-derived.udp.gz",
);

const LAP_A = { r: 0xff, g: 0x45, b: 0x3a };
const LAP_B = { r: 0x3d, g: 0x8b, b: 0xff };

/** Whether the canvas has a pixel close to each colour. */
function showsColours(canvas: Locator, colours: { r: number; g: number; b: number }[]) {
  return canvas.evaluate((element: HTMLCanvasElement, wanted) => {
    const { data } = element.getContext("2d")!.getImageData(0, 0, element.width, element.height);
    return wanted.map((colour) => {
      for (let index = 0; index < data.length; index += 4) {
        const near =
          Math.abs(data[index]! - colour.r) < 24 &&
          Math.abs(data[index + 1]! - colour.g) < 24 &&
          Math.abs(data[index + 2]! - colour.b) < 24;
        if (near) {
          return true;
        }
      }
      return false;
    });
  }, colours);
}

const pixels = (canvas: Locator) =>
  canvas.evaluate((element: HTMLCanvasElement) => element.toDataURL());

async function openTab(page: Page, name: string) {
  await page.getByRole("radio", { name }).click();
}

/** Chooses a stored lap in a lap picker by the texts of its options. */
async function pickLap(page: Page, group: string, session: RegExp, lap: RegExp) {
  const picker = page.getByRole("group", { name: group });
  const options = picker.getByRole("combobox", { name: "Session" }).locator("option");
  const label = (await options.allTextContents()).find((text) => session.test(text));
  await picker.getByRole("combobox", { name: "Session" }).selectOption({ label: label! });
  const lapOptions = picker.getByLabel("Lap").locator("option");
  await expect(lapOptions.filter({ hasText: lap })).toHaveCount(1);
  const lapLabel = (await lapOptions.allTextContents()).find((text) => lap.test(text));
  await picker.getByLabel("Lap").selectOption({ label: lapLabel! });
}

test("two laps replay on one clock or side by side, and the arrows step through them", async ({
  corvane,
  page,
  bridge,
}) => {
  await bridge.seed({ sessions: 1, laps: 3 });
  await corvane.open("analysis");
  await openTab(page, "Compare laps");
  await pickLap(page, "B", /You/, /^lap 1 ·/);
  const clock = page.locator(".player-label");
  // Lap 3 is 56.178 s and lap 1 56.450 s: in real time the slower lap ends the replay.
  await expect(clock).toHaveText("0:00.000 / 0:56.450");
  await page.getByRole("radio", { name: "Side by side" }).click();
  await expect(clock).toHaveText("0:00.000 / 0:56.178");
  await page.locator(".page-head").click();
  await page.keyboard.press("ArrowRight");
  await expect(clock).toHaveText("0:00.250 / 0:56.178");
  await page.keyboard.press("Shift+ArrowRight");
  await expect(clock).toHaveText("0:02.250 / 0:56.178");

  // The laps' lines lie on the still canvas, the cars on the moving one over it.
  const map = page.locator('[data-panel="map"] canvas.layer-still');
  const cars = page.locator('[data-panel="map"] canvas.layer-moving');
  await map.scrollIntoViewIfNeeded();
  await expect.poll(() => showsColours(map, [LAP_A, LAP_B])).toEqual([true, true]);
  // Side by side, car B lies under car A.
  await expect.poll(() => showsColours(cars, [LAP_A])).toEqual([true]);
  const before = await pixels(cars);
  await page.getByRole("button", { name: "Play" }).click();
  await expect.poll(() => pixels(cars)).not.toBe(before);
  await page.getByRole("button", { name: "Pause" }).click();
  await expect(page.getByRole("button", { name: "Play" })).toBeVisible();
  await expect(page.locator(".lap-view")).not.toContainText(/NaN|undefined|could not be drawn/);
});

test("the bench starts with five panels, takes a second map, keeps panels on it and stacks when narrow", async ({
  corvane,
  page,
  bridge,
}) => {
  await bridge.seed({ sessions: 1, laps: 2 });
  await corvane.open("analysis");
  await expect(page.locator(".bench-slot")).toHaveCount(5);
  await page.getByRole("button", { name: "Edit workbench" }).click();
  const field = (name: string) =>
    page.locator(".bench-properties").getByLabel(name, { exact: true });
  await page
    .locator('.bench-editor-panel[data-panel="chart"]')
    .click({ position: { x: 40, y: 8 } });
  expect(
    await Promise.all(["X", "Y", "Width", "Height"].map((name) => field(name).inputValue())),
  ).toEqual(["303", "0", "897", "290"]);

  await page
    .locator(".bench-library-item")
    .filter({ hasText: "Track map" })
    .getByRole("button", { name: "Add" })
    .click();
  await page.getByRole("radio", { name: "Layers" }).click();
  await expect(page.locator(".bench-layers")).toContainText("map2");
  await page.getByRole("radio", { name: "Properties" }).click();

  const mini = page.locator('.bench-editor-panel[data-panel="mini"]');
  await mini.click({ position: { x: 40, y: 8 } });
  await field("Width").fill("300");
  await field("Width").press("Enter");
  const box = (await mini.boundingBox())!;
  await page.mouse.move(box.x + 40, box.y + 8);
  await page.mouse.down();
  await page.mouse.move(box.x + 600, box.y + 8, { steps: 8 });
  await page.mouse.move(box.x + 2000, box.y + 8, { steps: 8 });
  await page.mouse.up();
  await expect(field("X")).toHaveValue("900");

  await expect
    .poll(
      () =>
        bridge.readJson<{ trackBench: { id: string; x: number }[] }>("settings.json")?.trackBench,
    )
    .toEqual(
      expect.arrayContaining([
        expect.objectContaining({ id: "mini", x: 900 }),
        expect.objectContaining({ id: "map2" }),
      ]),
    );
  await page.reload();
  await page
    .locator(".splash")
    .dispatchEvent("click", {}, { timeout: 1000 })
    .catch(() => undefined);
  await corvane.goTo("analysis");
  await expect(page.locator(".bench-slot")).toHaveCount(6);
  await expect(page.locator(".bench-view")).not.toHaveClass(/stacked/);
  await page.setViewportSize({ width: 800, height: 900 });
  await expect(page.locator(".bench-view")).toHaveClass(/stacked/);
});

test("the comparison shows its recorded context, and refuses another car without asking", async ({
  corvane,
  page,
  bridge,
}) => {
  await bridge.seed({ sessions: 2, laps: 2 });
  await bridge.seed({ sessions: 1, laps: 2, game: "f1" });
  const asked: string[] = [];
  page.on("websocket", (socket) =>
    socket.on("framesent", ({ payload }) => asked.push(String(payload))),
  );
  await corvane.open("analysis");
  await openTab(page, "Compare laps");
  // Chosen by id and game: a build without the car tables names the cars otherwise.
  const items = await corvane.request<{ id: string; gameId: string | null }[]>("list_sessions");
  const [sessionA, partner] = items.filter((session) => session.gameId === "gt7");
  const f1 = items.find((session) => session.gameId === "f1");
  const sessionsA = page
    .getByRole("group", { name: "A" })
    .getByRole("combobox", { name: "Session" });
  await sessionsA.selectOption(sessionA!.id);
  const lapsA = page.getByRole("group", { name: "A" }).getByLabel("Lap");
  await expect(lapsA.locator("option").filter({ hasText: /^lap 1 ·/ })).toHaveCount(1);
  const lapLabel = (await lapsA.locator("option").allTextContents()).find((text) =>
    /^lap 1 ·/.test(text),
  );
  await lapsA.selectOption({ label: lapLabel! });
  const sessionsB = page
    .getByRole("group", { name: "B" })
    .getByRole("combobox", { name: "Session" });
  await sessionsB.selectOption(partner!.id);
  await expect(page.getByText(/^Recorded differences: \d+ · Unknown fields: \d+$/)).toBeVisible();
  await page.getByText("Inspect context").click();
  await expect(page.locator(".compare-context table").first().locator("tbody tr")).toHaveCount(12);

  const before = asked.filter((frame) => frame.includes('"compare_laps"')).length;
  await sessionsB.selectOption(f1!.id);
  await expect(
    page.getByText(/Choose laps with the same identified game, car and track layout/),
  ).toBeVisible();
  await page.waitForTimeout(500);
  expect(asked.filter((frame) => frame.includes('"compare_laps"')).length).toBe(before);
});

test("the multi-lap study offers 72 channels, four laps and six plots, and refuses a repeated lap", async ({
  corvane,
  page,
  bridge,
}) => {
  await bridge.seed({ sessions: 2, laps: 2 });
  await corvane.open("analysis");
  await openTab(page, "Multiple laps");
  for (let remove = 4; remove > 1; remove--) {
    await page.getByRole("button", { name: `Remove channel ${remove}` }).click();
  }
  await expect(page.getByLabel("Channel 1").locator("option")).toHaveCount(72);
  const add = page.getByRole("button", { name: "Add channel" });
  for (let added = 1; added < 6; added++) {
    await add.click();
  }
  await expect(add).toBeDisabled();
  await page.getByRole("button", { name: "Add another lap" }).click();
  await page.getByRole("button", { name: "Add another lap" }).click();
  await expect(page.locator(".multilap-slot")).toHaveCount(4);
  await expect(page.getByRole("button", { name: "Add another lap" })).toHaveCount(0);
  await page.getByRole("button", { name: "Remove lap D" }).click();
  await page.getByRole("button", { name: "Remove lap C" }).click();

  await page.getByLabel("Session A").selectOption({ index: 1 });
  await page.getByLabel("Lap A").selectOption({ index: 1 });
  await page.getByLabel("Session B").selectOption({ index: 1 });
  await page.getByLabel("Lap B").selectOption({ index: 1 });
  await expect(page.getByText("Choose a different saved lap for each slot.")).toBeVisible();
  const load = page.getByRole("button", { name: "Load comparison" });
  await expect(load).toBeDisabled();
  await page.getByLabel("Lap B").selectOption({ index: 2 });
  await expect(load).toBeEnabled();
  await load.click();
  await expect(page.locator(".multilap-figure")).toHaveCount(6);
  await expect(page.locator(".multilap-values tbody tr")).toHaveCount(8);

  // The cursor lines and the values follow the replay.
  const elapsedA = page.locator(".multilap-values tbody tr").first().locator("td").nth(1);
  const cursor = page.locator(".multilap-cursor").first();
  await expect(elapsedA).not.toBeEmpty();
  const [time, x] = [await elapsedA.textContent(), await cursor.getAttribute("x1")];
  await page.locator(".page-head").click();
  await page.keyboard.press("Shift+ArrowRight");
  await expect(elapsedA).toHaveText(/^0:0\d\.\d{3}$/);
  await expect(elapsedA).not.toHaveText(time!);
  await expect(cursor).not.toHaveAttribute("x1", x!);
});

test("Spa driven live is studied on its own line", async ({ corvane, page, bridge }) => {
  test.skip(!existsSync(SPA), `no capture at ${SPA}`);
  test.setTimeout(120_000);
  await corvane.open("analysis");
  await corvane.request("engine_command", {
    cmd: { type: "connectLive", ip: "127.0.0.1", mode: "AUTO" },
  });
  const port = String(bridge.gt7Ports.receive);
  await promisify(execFile)(DEVTOOLS, ["send", SPA, "--port", port, "--speed", "20"]);
  await expect(page.locator(".lap-picker").first()).toContainText(/lap \d/, { timeout: 20_000 });
  const map = page.locator('[data-panel="map"] canvas.layer-still');
  await map.scrollIntoViewIfNeeded();
  await expect.poll(() => showsColours(map, [LAP_A])).toEqual([true]);
  // The capture comes with the game data, and so do the real circuits the program carries: Spa's
  // driven line is fitted to its surveyed one.
  await expect(page.locator('[data-panel="map"]')).toContainText("Real circuit");
  await expect(page.locator(".corner-chip")).not.toHaveCount(0);
});
