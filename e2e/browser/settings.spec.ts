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
