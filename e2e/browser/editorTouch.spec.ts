import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";
import { placeOf, slot, stageScale, undoButton } from "../fixtures/editor";
import { centreOf, fingers, type Point } from "../fixtures/fingers";

test.use({ hasTouch: true });

/** The canvas point under a point of the screen. */
async function canvasAt(page: Page, at: Point): Promise<Point> {
  const box = (await page.locator(".editor-stage").boundingBox())!;
  const scale = await stageScale(page);
  return { x: (at.x - box.x) / scale, y: (at.y - box.y) / scale };
}

test("a long press opens the menu on the widget under the finger", async ({ corvane, page }) => {
  await corvane.open("editor");
  const touch = await fingers(page);
  await touch.down(await centreOf(slot(page, "gear.large")));
  await page.waitForTimeout(800);
  await touch.up();
  const menu = page.getByRole("menu");
  await expect(menu).toBeVisible();
  await expect(menu.getByRole("menuitem", { name: /^Delete/ })).toBeEnabled();
  await expect(page.locator(".editor-right input").first()).toHaveValue("Gear — large");
  // Big enough for a finger.
  const heights = await menu
    .getByRole("menuitem")
    .evaluateAll((items) => items.map((item) => item.getBoundingClientRect().height));
  expect(Math.min(...heights)).toBeGreaterThanOrEqual(40);
  await page.keyboard.press("Escape");
  const swatch = await page.locator(".editor-right .swatch").first().boundingBox();
  expect([swatch?.width, swatch?.height]).toEqual([30, 30]);
});

test("one finger drags a widget, and a short touch moves nothing", async ({ corvane, page }) => {
  await corvane.open("editor");
  const touch = await fingers(page);
  const gear = slot(page, "gear.large");
  const start = await placeOf(gear);
  const from = await centreOf(gear);
  await touch.down(from);
  await touch.up();
  await expect(undoButton(page)).toBeDisabled();

  const scale = await stageScale(page);
  await touch.down(from);
  for (let step = 1; step <= 8; step++) {
    await touch.move({ x: from.x + step * 10 * scale, y: from.y });
  }
  await touch.up();
  await expect(undoButton(page)).toBeEnabled();
  await expect(page.getByRole("menu")).toHaveCount(0);
  // The corner lands on the grid of 8 px.
  expect((await placeOf(gear)).x).toBe(Math.round((start.x + 80) / 8) * 8);
});

test("two fingers pinch the zoom around the point between them", async ({ corvane, page }) => {
  await corvane.open("editor");
  const fitScale = await stageScale(page);
  const touch = await fingers(page);
  // A point that the scrolled area can keep in place on both axes at twice the zoom.
  const middle = await centreOf(slot(page, "delta.bar"));
  const under = await canvasAt(page, middle);
  await touch.down({ x: middle.x - 50, y: middle.y }, { x: middle.x + 50, y: middle.y });
  for (let spread = 60; spread <= 100; spread += 10) {
    await touch.move({ x: middle.x - spread, y: middle.y }, { x: middle.x + spread, y: middle.y });
  }
  await touch.up();
  await expect.poll(() => stageScale(page)).toBeCloseTo(Math.round(fitScale * 2 * 100) / 100, 2);
  await expect(page.getByLabel("Zoom")).toHaveValue(String(Math.round(fitScale * 200) / 100));
  const after = await canvasAt(page, middle);
  expect(Math.abs(after.x - under.x)).toBeLessThan(4);
  expect(Math.abs(after.y - under.y)).toBeLessThan(4);
  await expect(undoButton(page)).toBeDisabled();
});

test("one finger on the empty canvas pans it and clears the selection", async ({
  corvane,
  page,
}) => {
  await corvane.open("editor");
  await page.getByLabel("Zoom").selectOption("2");
  const area = page.locator(".editor-area");
  await slot(page, "shift.lights").tap();
  await expect(page.getByText("1200 × 56")).toBeVisible();
  await area.evaluate((element) => element.scrollTo(0, 0));
  const box = (await page.locator(".editor-stage").boundingBox())!;
  const empty = { x: box.x + 20, y: box.y + 20 };
  const touch = await fingers(page);
  await touch.down(empty);
  for (let step = 1; step <= 5; step++) {
    await touch.move({ x: empty.x - step * 20, y: empty.y - step * 10 });
  }
  await touch.up();
  expect(await area.evaluate((element) => [element.scrollLeft, element.scrollTop])).toEqual([
    100, 50,
  ]);
  await expect(page.getByText("1200 × 56")).toHaveCount(0);
});
