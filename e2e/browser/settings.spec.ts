import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";
import { centreOf, fingers } from "../fixtures/fingers";

const SECTIONS = ["units", "display", "dashboard", "notify", "recording", "advanced", "about"];
const RAW_TEXT =
  /\{\w+\}|\b(?:conn|settings|voice|overlay|backup|max|tour|wizard|nav|error)\.[a-z]/;

for (const language of ["en", "pt-BR"]) {
  test.describe(language, () => {
    test.use({ settings: { language, technical: true } });

    test(`every setting is worded in ${language}`, async ({ corvane, page }) => {
      await page.addInitScript((ids) => {
        ids.forEach((id) => localStorage.setItem(`corvane.section.${id}`, "1"));
      }, SECTIONS);
      await corvane.open("settings");
      await expect(page.locator('[data-section="derived"]')).toBeVisible();
      await expect(page.locator(".settings-grid")).not.toContainText(RAW_TEXT);
      await corvane.goTo("inspector");
      await expect(page.locator(".app-body")).not.toContainText(RAW_TEXT);
    });
  });
}

test("a second window follows a change of theme", async ({ corvane, page, context }) => {
  await corvane.open("settings");
  const pane = await context.newPage();
  await corvane.load({ window: "settings" }, pane);
  await pane.locator(".app.page-settings").waitFor();

  await page.locator('[data-section="display"]').getByRole("button", { name: "Display" }).click();
  await page.getByLabel("Theme").selectOption({ label: "OLED black" });
  await expect(pane.locator("html")).toHaveAttribute("data-theme", "oled");
});

const settingsIndex = (page: Page) => page.getByRole("navigation", { name: "Settings index" });
const markedIn = (page: Page) => settingsIndex(page).locator('[aria-current="true"]');
const section = (page: Page, id: string) => page.locator(`[data-section="${id}"]`);

/** How far below the top of the page's visible area a section begins. */
const placeOf = (page: Page, id: string) =>
  section(page, id).evaluate((card) => {
    const scroller = card.closest(".page")!;
    return card.getBoundingClientRect().top - scroller.getBoundingClientRect().top;
  });

/** Chooses a section in the index and waits until the page has scrolled to it. */
async function choose(page: Page, name: string) {
  await settingsIndex(page).getByRole("button", { name }).click();
  let before = NaN;
  await expect
    .poll(async () => {
      const now = await page.locator(".page").evaluate((scroller) => scroller.scrollTop);
      const still = now === before;
      before = now;
      return still;
    })
    .toBe(true);
}

test("the index follows the section being read, and a chosen one stays at the top", async ({
  corvane,
  page,
}) => {
  await corvane.open("settings");
  const index = settingsIndex(page);
  const current = markedIn(page);
  const margin = await page
    .locator('[data-section="units"]')
    .evaluate((card) => parseFloat(getComputedStyle(card).scrollMarginTop));
  const scrollOn = () => page.evaluate(() => window.dispatchEvent(new WheelEvent("wheel")));

  await index.getByRole("button", { name: "Units" }).click();
  await expect.poll(() => placeOf(page, "units")).toBeCloseTo(margin, 0);
  // The last pixels of the connection panel above are on screen, yet Units is what is read.
  await scrollOn();
  await expect(current).toHaveText("Units");

  await index.getByRole("button", { name: "Display" }).click();
  // The connection panel grows while the page scrolls, as it does when a console answers.
  await page.evaluate(() => {
    const grown = document.createElement("div");
    grown.style.height = "300px";
    document.querySelector('[data-section="connection"]')!.append(grown);
  });
  await expect.poll(() => placeOf(page, "display")).toBeCloseTo(margin, 0);
  await scrollOn();
  await expect(current).toHaveText("Display");

  // The last section never reaches the top: a click and a key inside it keep it chosen.
  await index.getByRole("button", { name: "About" }).click();
  const about = page.locator('[data-section="about"]');
  await expect(about).toBeInViewport();
  await about.getByRole("button", { name: "About" }).click();
  await page.keyboard.press("Tab");
  await expect(current).toHaveText("About");
  await scrollOn();
  await expect(current).not.toHaveText("About");
});

test("a section opened above the chosen one stays under the pointer", async ({ corvane, page }) => {
  await corvane.open("settings");
  // About, the last section, cannot reach the top: Advanced lies above it on the screen.
  await choose(page, "About");
  const header = section(page, "advanced").getByRole("button", { name: "Advanced" });
  const before = (await header.boundingBox())!;
  await header.click();
  await expect(section(page, "advanced").getByText("Data directory")).toBeVisible();
  const aboutBefore = await placeOf(page, "about");
  // The page itself grows as it would when data arrives: that is made up for from here.
  await section(page, "connection").evaluate((connection) => {
    connection.append(Object.assign(document.createElement("div"), { style: "height: 300px" }));
  });
  await expect.poll(() => placeOf(page, "about")).toBeCloseTo(aboutBefore, 0);
  expect((await header.boundingBox())!.y).toBeCloseTo(before.y, 0);
  // Whatever is marked is on the screen.
  const grid = page.locator(".settings-grid");
  const name = (await markedIn(page).textContent()) ?? "";
  const its = grid.locator("[data-section]").filter({
    has: page.getByRole("button", { name, exact: true }),
  });
  await expect(its).toBeInViewport();
});

test("a search that hides the chosen section marks the first one shown", async ({
  corvane,
  page,
}) => {
  await corvane.open("settings");
  await choose(page, "About");
  await page.getByRole("searchbox").fill("theme");
  await expect(section(page, "about")).toBeHidden();
  await expect(markedIn(page)).toHaveText("Display");
  await page.getByRole("button", { name: "Clear" }).click();
  await expect(section(page, "about")).toBeVisible();
  await expect(markedIn(page)).toHaveText("Connection");
});

test("Tab from the index to the top of the page hands the mark on", async ({ corvane, page }) => {
  await corvane.open("settings");
  // About is the last entry: Tab goes from it to the first control of the page, far above.
  await choose(page, "About");
  await page.keyboard.press("Tab");
  await expect(section(page, "connection").getByRole("button").first()).toBeFocused();
  await expect(section(page, "about")).not.toBeInViewport();
  await expect(markedIn(page)).toHaveText("Connection");
});

test.describe("on a touch screen", () => {
  // A tablet upright, tall enough to show the engineer's volume above the last section.
  test.use({
    hasTouch: true,
    viewport: { width: 1024, height: 1366 },
    settings: { engine: { engineerEnabled: true } },
  });

  test("a finger along a slider keeps the chosen section; one across it scrolls", async ({
    corvane,
    page,
  }) => {
    await corvane.open("settings");
    await choose(page, "About");
    const slider = section(page, "engineer").getByRole("slider");
    await expect(slider).toBeInViewport();
    const value = await slider.inputValue();
    const touch = await fingers(page);
    const { x, y } = await centreOf(slider);
    await touch.down({ x, y });
    for (let step = 1; step <= 8; step++) {
      await touch.move({ x: x - step * 15, y });
    }
    await touch.up();
    await expect(slider).not.toHaveValue(value);
    await expect(markedIn(page)).toHaveText("About");

    // Down the screen, the same finger scrolls the page back.
    await touch.down({ x, y });
    for (let step = 1; step <= 8; step++) {
      await touch.move({ x, y: y + step * 30 });
    }
    await touch.up();
    await expect(markedIn(page)).not.toHaveText("About");
  });
});
