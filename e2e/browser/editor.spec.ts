import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";
import { placeOf, slot, slots, stageScale, undoButton } from "../fixtures/editor";

/** The point of the canvas on screen. */
async function onScreen(page: Page, x: number, y: number) {
  const box = await page.locator(".editor-stage").boundingBox();
  const scale = await stageScale(page);
  return { x: box!.x + x * scale, y: box!.y + y * scale };
}

test("a fresh GT7 document has its six template screens", async ({ corvane, page }) => {
  await corvane.open("editor");
  const counts = [];
  for (const tab of await page.getByRole("tab").all()) {
    await tab.click();
    counts.push(await slots(page).count());
  }
  expect(counts).toEqual([18, 15, 14, 15, 12, 7]);
});

for (const [game, count] of [
  ["f1", 23],
  ["forza", 21],
] as const) {
  test(`the race screen of ${game} has ${count} widgets`, async ({ corvane, page }) => {
    await corvane.open("editor");
    await page.getByLabel(/^Dashboards of/).selectOption(game);
    await expect(slots(page)).toHaveCount(count);
    if (game === "forza") {
      expect(await placeOf(slot(page, "delta.bar"))).toMatchObject({ x: 1130, y: 395, height: 85 });
    }
  });
}

test("a drag of 2 px records nothing, a real one moves and is saved", async ({ corvane, page }) => {
  await corvane.open("editor");
  const gear = slot(page, "gear.large");
  const start = await placeOf(gear);
  const from = await onScreen(page, start.x + 50, start.y + 50);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + 2, from.y);
  await page.mouse.up();
  await expect(undoButton(page)).toBeDisabled();

  const scale = await stageScale(page);
  await page.mouse.down();
  await page.mouse.move(from.x + 40 * scale, from.y + 8, { steps: 5 });
  await page.mouse.move(from.x + 80 * scale, from.y + 8 * scale, { steps: 5 });
  await page.mouse.up();
  await expect(undoButton(page)).toBeEnabled();
  const moved = await placeOf(gear);
  expect(moved.x).toBeGreaterThan(start.x + 60);
  await expect(page.getByText(/^Saved/)).toBeVisible();
  await page.reload();
  await page.locator(".app").waitFor();
  await corvane.goTo("editor");
  expect(await placeOf(slot(page, "gear.large"))).toEqual(moved);
});

test("a widget dropped from the library lands with its corner on the grid", async ({
  corvane,
  page,
}) => {
  await corvane.open("editor");
  const speeds = slot(page, "speed.number");
  const before = await speeds.count();
  const item = page.locator('.library-item[data-type="speed.number"]').first();
  const scale = await stageScale(page);
  await item.dragTo(page.locator(".editor-stage"), {
    targetPosition: { x: 145 * scale, y: 53 * scale },
  });
  await expect(speeds).toHaveCount(before + 1);
  const places = await Promise.all((await speeds.all()).map(placeOf));
  expect(places).toContainEqual({ x: 8, y: 0, width: 280, height: 180 });
  await page.screenshot({ path: test.info().outputPath("editor-drop.png") });
});

test("pasting twice puts the second copy 48 px away", async ({ corvane, page }) => {
  await corvane.open("editor");
  const gear = slot(page, "gear.large");
  const start = await placeOf(gear);
  await gear.click();
  await page.keyboard.press("Control+c");
  await page.keyboard.press("Control+v");
  await page.keyboard.press("Control+v");
  const copies = slot(page, "gear.large");
  await expect(copies).toHaveCount(3);
  const second = await placeOf(copies.nth(2));
  expect([second.x - start.x, second.y - start.y]).toEqual([48, 48]);
});

test("201 nudges leave exactly 200 undo steps", async ({ corvane, page }) => {
  await corvane.open("editor");
  const gear = slot(page, "gear.large");
  const start = await placeOf(gear);
  await gear.click();
  for (let step = 0; step < 201; step++) {
    await page.keyboard.press("ArrowLeft");
  }
  expect((await placeOf(gear)).x).toBe(start.x - 201);
  let undos = 0;
  while (await undoButton(page).isEnabled()) {
    await page.keyboard.press("Control+z");
    undos++;
  }
  expect(undos).toBe(200);
  expect((await placeOf(gear)).x).toBe(start.x - 1);
});

test("in portrait the shift lights stand alone, and a move makes the arrangement own", async ({
  corvane,
  page,
}) => {
  // The tool bar has room for the orientation's note only on a wide screen.
  await page.setViewportSize({ width: 1920, height: 1080 });
  await corvane.open("editor");
  await page.getByRole("button", { name: "Portrait" }).click();
  await expect(page.getByText("Automatic", { exact: true })).toBeVisible();
  const lights = await placeOf(slot(page, "shift.lights"));
  expect(lights.y).toBe(108);
  expect(lights.width).toBeLessThanOrEqual(1036);

  await slot(page, "gear.large").click();
  await page.keyboard.press("ArrowDown");
  await expect(page.getByText("Adjusted", { exact: true })).toBeVisible();
  await page.getByRole("button", { name: "Rearrange automatically" }).click();
  await expect(page.getByText("Automatic", { exact: true })).toBeVisible();
  await page.keyboard.press("Control+z");
  await expect(page.getByText("Adjusted", { exact: true })).toBeVisible();
  await page.getByRole("button", { name: "Landscape" }).click();
  expect(await placeOf(slot(page, "shift.lights"))).toMatchObject({ x: 360, y: 24 });
});

test("two themes in a row leave one version from before the first", async ({ corvane, page }) => {
  await corvane.open("editor");
  await page.getByRole("button", { name: "Colours" }).click();
  await page.getByRole("radio", { name: /Day \(light\)/ }).click();
  await page.getByRole("radio", { name: /Night \(OLED\)/ }).click();
  await page.getByRole("radio", { name: /Day \(light\)/ }).click();
  await page.keyboard.press("Escape");
  // The sample delta is a gain, drawn in the palette's green.
  const gain = slot(page, "delta.number").getByText(/^−\d+\.\d+$/);
  await expect(gain).toHaveCSS("color", "rgb(18, 161, 80)");
  await page.getByRole("button", { name: "Versions" }).click();
  const dialog = page.getByRole("dialog", { name: "Versions" });
  await expect(dialog.getByText("When the editor was opened")).toHaveCount(1);
  await expect(dialog.getByText("Before changing the colours")).toHaveCount(1);
});

test("start over keeps a version each time and brings back the templates", async ({
  corvane,
  page,
}) => {
  await corvane.open("editor");
  await slot(page, "gear.large").click();
  await page.keyboard.press("Delete");
  await expect(slots(page)).toHaveCount(17);
  await page.getByRole("button", { name: "Portrait" }).click();
  for (let round = 0; round < 2; round++) {
    await page.getByRole("button", { name: "Versions" }).click();
    await page.getByRole("button", { name: "Start over from the default dashboard" }).click();
    await page.getByRole("button", { name: "Yes, start over" }).click();
    await expect(page.getByText(/Default dashboard restored/).first()).toBeVisible();
  }
  await page.getByRole("button", { name: "Landscape" }).click();
  await expect(slots(page)).toHaveCount(18);
  await page.getByRole("button", { name: "Versions" }).click();
  await expect(page.getByRole("dialog").getByText("Before starting over")).toHaveCount(2);
});

test("a dashboard exported and imported again is the same", async ({ corvane, page }) => {
  await corvane.open("editor");
  const before = await Promise.all((await slots(page).all()).map(placeOf));
  await page.locator(".editor-right").getByText("Screen", { exact: true }).click();
  const download = page.waitForEvent("download");
  await page.getByRole("button", { name: "Export dashboard" }).click();
  const file = await (await download).path();
  expect((await download).suggestedFilename()).toBe("My_GT7_Dashboard.kelvra7.json");
  await page.getByRole("button", { name: "Clear screen" }).click();
  await expect(slots(page)).toHaveCount(0);
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Import dashboard" }).click();
  await (await chooser).setFiles(file);
  await expect(page.getByText("Dashboard imported")).toBeVisible();
  expect(await Promise.all((await slots(page).all()).map(placeOf))).toEqual(before);
});

test("the context menu acts on the widget under the pointer", async ({ corvane, page }) => {
  await corvane.open("editor");
  await expect(slot(page, "gear.large")).toHaveCount(1);
  await slot(page, "gear.large").click({ button: "right" });
  const menu = page.getByRole("menu");
  await expect(menu.getByRole("menuitem", { name: /^Paste/ })).toBeDisabled();
  // What cannot be chosen is dimmed.
  const colourOf = (name: RegExp) =>
    menu.getByRole("menuitem", { name }).evaluate((item) => getComputedStyle(item).color);
  expect(await colourOf(/^Paste/)).not.toBe(await colourOf(/^Duplicate/));
  // A click in the first moments after opening is taken for the press that opened the menu.
  await expect(async () => {
    await menu.getByRole("menuitem", { name: /^Duplicate/ }).click({ timeout: 500 });
    await expect(menu).toHaveCount(0, { timeout: 100 });
  }).toPass();
  await expect(slot(page, "gear.large")).toHaveCount(2);
  const [original, copy] = await Promise.all((await slot(page, "gear.large").all()).map(placeOf));
  expect([copy!.x - original!.x, copy!.y - original!.y]).toEqual([16, 16]);
});

test("a drag changes only the moved widget on the stage and commits once", async ({
  corvane,
  page,
}) => {
  await corvane.open("editor");
  const gear = slot(page, "gear.large");
  const start = await placeOf(gear);
  await page.locator(".editor-stage").evaluate((stage) => {
    const touched = new Set<string>();
    new MutationObserver((records) => {
      for (const { target, attributeName } of records) {
        // A scrolling graph slides its canvases on every frame: that is drawing, not rendering.
        if (target instanceof HTMLCanvasElement && attributeName === "style") {
          continue;
        }
        const element = target instanceof Element ? target : target.parentElement;
        touched.add(element?.closest<HTMLElement>("[data-node-id]")?.dataset.type ?? "stage");
      }
    }).observe(stage, { subtree: true, attributes: true, childList: true, characterData: true });
    Object.assign(window, { touched });
  });
  const from = await onScreen(page, start.x + 50, start.y + 50);
  const scale = await stageScale(page);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let step = 1; step <= 10; step++) {
    await page.mouse.move(from.x + step * 8 * scale, from.y);
  }
  await page.mouse.up();
  const touched = await page.evaluate(() => [
    ...(window as unknown as { touched: Set<string> }).touched,
  ]);
  expect(touched).toEqual(["gear.large"]);
  await page.keyboard.press("Control+z");
  await expect(undoButton(page)).toBeDisabled();
  expect(await placeOf(gear)).toEqual(start);
});

test.describe(() => {
  test.use({ viewport: { width: 2560, height: 1440 } });
  test("a window wide enough keeps the toolbar in one row", async ({ corvane, page }) => {
    await corvane.open("editor");
    const toolbar = page.locator(".editor-toolbar");
    await expect(toolbar.locator(".editor-placeholder-note")).toBeVisible();
    await expect(toolbar).not.toHaveClass(/two-rows/);
    expect((await toolbar.boundingBox())!.height).toBeLessThan(60);
  });
});

for (const language of ["en", "pt-BR"]) {
  for (const viewport of [
    { width: 1440, height: 900 },
    { width: 1280, height: 800 },
  ]) {
    test.describe(() => {
      test.use({ settings: { language }, viewport });
      test(`every toolbar control is in reach at ${viewport.width} px in ${language}`, async ({
        corvane,
        page,
      }) => {
        await corvane.open("editor");
        const toolbar = page.locator(".editor-toolbar");
        // The placeholder note comes a second after the page opens, and is the widest control.
        await expect(toolbar.locator(".editor-placeholder-note")).toBeAttached();
        const outside = await toolbar.evaluate((bar) => {
          const box = bar.getBoundingClientRect();
          const scrolled = [bar, ...bar.querySelectorAll(".editor-toolbar-scroll")].some(
            (part) => part.scrollWidth > part.clientWidth,
          );
          return [...bar.querySelectorAll<HTMLElement>("button, select, input")]
            .filter((control) => control.getClientRects().length > 0)
            .filter((control) => {
              const place = control.getBoundingClientRect();
              return scrolled || place.left < box.left || place.right > box.right;
            })
            .map((control) => control.getAttribute("aria-label") ?? control.textContent);
        });
        expect(outside).toEqual([]);
        // Two rows at most: the canvas keeps its room.
        expect((await toolbar.boundingBox())!.height).toBeLessThan(100);
      });
    });
  }
}
