import type { Locator, Page } from "@playwright/test";
import { expect, test } from "../fixtures";
import { placeOf, slot } from "../fixtures/editor";

interface StoredNode {
  id: string;
  type: string;
  x: number;
  y: number;
  width: number;
  height: number;
  config: Record<string, unknown>;
  style: Record<string, unknown>;
  value: Record<string, unknown>;
  locked: boolean;
  rules: { channel: string }[];
}
interface StoredDocument {
  screens: { nodes: StoredNode[]; alt?: Record<string, object> }[];
  alerts: { message: string; channel: string; showSec?: number }[];
}

const right = (page: Page) => page.locator(".editor-right");

/** Saves at once and answers what the program stored. */
async function stored(page: Page, corvane: { request<T>(m: string, p?: object): Promise<T> }) {
  await page.keyboard.press("Control+s");
  await expect(page.getByText(/^Saved/)).toBeVisible();
  const text = await corvane.request<string>("load_document", { game: "gt7" });
  return JSON.parse(text) as StoredDocument;
}

/** A section of the right panel, opened when it is closed. */
async function openSection(page: Page, title: string): Promise<Locator> {
  const heading = right(page).getByRole("button", { name: title, exact: true });
  const found = right(page)
    .locator(".panel-section")
    .filter({ has: page.getByRole("button", { name: title, exact: true }) });
  if ((await heading.getAttribute("aria-expanded")) === "false") {
    await heading.click();
  }
  return found;
}

test("on a 2560 x 1440 canvas, Use template places the shift lights at (480, 32)", async ({
  corvane,
  page,
}) => {
  await corvane.open("editor");
  await right(page).getByText("Screen", { exact: true }).click();
  await right(page).getByLabel("Canvas resolution").selectOption("2560x1440");
  await page.getByRole("button", { name: "Clear screen" }).click();
  await expect(page.locator(".editor-stage .widget-slot")).toHaveCount(0);
  await page.getByRole("button", { name: "Use template" }).click();
  expect(await placeOf(slot(page, "shift.lights"))).toEqual({
    x: 480,
    y: 32,
    width: 1600,
    height: 75,
  });
});

test("in portrait a colour change keeps the automatic arrangement, a move makes it own", async ({
  corvane,
  page,
}) => {
  await corvane.open("editor");
  const landscape = (await stored(page, corvane)).screens[0]!.nodes;
  await page.getByRole("button", { name: "Portrait" }).click();
  await slot(page, "gear.large").click();
  const value = await openSection(page, "Colours");
  await value.locator(".swatch").nth(3).click();
  let doc = await stored(page, corvane);
  expect(
    doc.screens[0]!.nodes.find(({ type }) => type === "gear.large")!.style.valueColor,
  ).toBeTruthy();
  expect(doc.screens[0]!.alt).toBeUndefined();

  const gear = slot(page, "gear.large");
  const box = (await gear.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 30, box.y + box.height / 2 + 30, { steps: 6 });
  await page.mouse.up();
  await expect(page.getByRole("button", { name: "Rearrange automatically" })).toBeVisible();
  doc = await stored(page, corvane);
  expect(Object.keys(doc.screens[0]!.alt ?? {})).toHaveLength(18);
  const rects = (nodes: StoredNode[]) =>
    nodes.map(({ x, y, width, height }) => [x, y, width, height]);
  expect(rects(doc.screens[0]!.nodes)).toEqual(rects(landscape));
});

test("a channel is found by searching and the widget shows it", async ({ corvane, page }) => {
  await corvane.open("editor");
  await slot(page, "speed.number").click();
  const data = await openSection(page, "Data");
  await data.locator(".channel-picker-button").first().click();
  await page.getByPlaceholder("Search", { exact: true }).fill("oil temp");
  const choices = page.getByRole("listbox").getByRole("option");
  await expect(choices).toHaveCount(1);
  await page.screenshot({ path: test.info().outputPath("editor-channel-picker.png") });
  await page.keyboard.press("Enter");
  await expect(page.getByRole("listbox")).toHaveCount(0);
  await expect(data.locator(".channel-picker-button code").first()).toHaveText("engine.oilTemp");
  await expect(slot(page, "speed.number")).toContainText("°C");
  const doc = await stored(page, corvane);
  const speed = doc.screens[0]!.nodes.find(({ type }) => type === "speed.number")!;
  expect(speed.config.channel).toBe("engine.oilTemp");
});

test("options of the sheet take effect on the canvas and survive a reload", async ({
  corvane,
  page,
}) => {
  await corvane.open("editor");
  const gear = slot(page, "gear.large");
  await gear.click();
  const typography = await openSection(page, "Typography");
  await typography.getByLabel("Font", { exact: true }).selectOption("JetBrains Mono");
  const appearance = await openSection(page, "Appearance");
  const opacity = appearance
    .locator(".field")
    .filter({ hasText: /^Opacity/ })
    .locator("input");
  await opacity.fill("0.5");
  await opacity.press("Enter");
  const rules = await openSection(page, "Conditional styling");
  await rules.getByRole("button", { name: "Add rule" }).click();
  await right(page).getByRole("checkbox", { name: "Locked" }).check();

  const drawn = gear.locator("[style*='opacity']").first();
  await expect(drawn).toHaveCSS("opacity", "0.5");
  await expect(gear.locator("[style*='JetBrains']").first()).toBeAttached();
  const doc = await stored(page, corvane);
  const node = doc.screens[0]!.nodes.find(({ type }) => type === "gear.large")!;
  expect(node).toMatchObject({
    locked: true,
    style: { fontFamily: "JetBrains Mono", opacity: 0.5 },
  });
  expect(node.rules).toHaveLength(1);

  await page.reload();
  await page.locator(".app").waitFor();
  await corvane.goTo("editor");
  await slot(page, "gear.large").click();
  await expect(right(page).getByRole("checkbox", { name: "Locked" })).toBeChecked();
});

test("a rule on the speed compares in the driver's unit", async ({ corvane, page }) => {
  await corvane.open("editor");
  await slot(page, "speed.number").click();
  const rules = await openSection(page, "Conditional styling");
  await rules.getByRole("button", { name: "Add rule" }).click();
  await expect(rules.locator(".num-input").first()).toContainText("km/h");
});

test("alerts are added and edited on the screen panel", async ({ corvane, page }) => {
  await corvane.open("editor");
  await right(page).getByText("Screen", { exact: true }).click();
  const before = (await stored(page, corvane)).alerts.length;
  const alerts = await openSection(page, "Alerts");
  await expect(alerts.getByText(/They never predict GT7 penalties/)).toBeVisible();
  await alerts.getByRole("button", { name: "Add alert" }).click();
  const added = alerts.locator(".rule").last();
  await added.getByLabel("Message").fill("BOX NOW");
  await added.getByLabel("Message").press("Enter");
  await added.locator(".field").filter({ hasText: "Show" }).locator("select").selectOption("8");
  const doc = await stored(page, corvane);
  expect(doc.alerts).toHaveLength(before + 1);
  expect(doc.alerts.at(-1)).toMatchObject({
    message: "BOX NOW",
    channel: "alerts.lockup",
    showSec: 8,
  });
});

test("importing a file that holds no dashboard changes nothing", async ({ corvane, page }) => {
  await corvane.open("editor");
  await right(page).getByText("Screen", { exact: true }).click();
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Import dashboard" }).click();
  await (
    await chooser
  ).setFiles({
    name: "other.json",
    mimeType: "application/json",
    buffer: Buffer.from('{"foo":1}'),
  });
  await expect(page.getByText("This file is not a valid dashboard.")).toBeVisible();
  await expect(page.locator(".editor-stage .widget-slot")).toHaveCount(18);
});

test("the editor with each side panel open", async ({ corvane, page }) => {
  await corvane.open("editor");
  await slot(page, "speed.number").click();
  await page.screenshot({ path: test.info().outputPath("editor-properties.png") });
  await openSection(page, "Conditional styling");
  await openSection(page, "Value");
  await right(page).screenshot({ path: test.info().outputPath("editor-properties-sections.png") });
  await right(page).getByText("Layers", { exact: true }).click();
  await page.screenshot({ path: test.info().outputPath("editor-layers.png") });
  await right(page).getByText("Screen", { exact: true }).click();
  await openSection(page, "Alerts");
  await page.screenshot({ path: test.info().outputPath("editor-screen.png") });
  await page.keyboard.press("Control+a");
  await right(page).getByText("Properties", { exact: true }).click();
  await page.screenshot({ path: test.info().outputPath("editor-multi.png") });
  await page.locator(".editor-toolbar").getByRole("button", { name: "Colours" }).click();
  await page.screenshot({ path: test.info().outputPath("editor-colours.png") });
});
