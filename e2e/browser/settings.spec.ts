import { expect, test } from "../fixtures";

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

test("the index follows the section being read, and a chosen one stays at the top", async ({
  corvane,
  page,
}) => {
  await corvane.open("settings");
  const index = page.getByRole("navigation", { name: "Settings index" });
  const current = index.locator('[aria-current="true"]');
  /** How far below the top of the page's visible area a section begins. */
  const placeOf = (id: string) =>
    page.evaluate((section) => {
      const card = document.querySelector(`[data-section="${section}"]`)!;
      const scroller = card.closest(".page")!;
      return card.getBoundingClientRect().top - scroller.getBoundingClientRect().top;
    }, id);
  const margin = await page
    .locator('[data-section="units"]')
    .evaluate((card) => parseFloat(getComputedStyle(card).scrollMarginTop));
  const scrollOn = () => page.evaluate(() => window.dispatchEvent(new WheelEvent("wheel")));

  await index.getByRole("button", { name: "Units" }).click();
  await expect.poll(() => placeOf("units")).toBeCloseTo(margin, 0);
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
  await expect.poll(() => placeOf("display")).toBeCloseTo(margin, 0);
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
