import type { Locator, Page } from "@playwright/test";
import { expect, test } from "../fixtures";

const SHOTS = process.env.CORVANE_SHOTS;

/** A text key or a placeholder that reached the screen instead of its words. */
const UNFILLED =
  /\{\w+\}|\b(?:sessions|history|reference|raceHistory|stints|report|coaching|strategy|analysis|progress|training)\.[a-z]\w*/;

async function look(page: Page, name: string, part: Locator = page.locator(".app-body")) {
  await expect(part).not.toContainText(UNFILLED);
  if (SHOTS) {
    await page.screenshot({ path: `${SHOTS}/${name}.png`, fullPage: true });
  }
}

for (const language of ["en", "pt-BR"]) {
  test.describe(language, () => {
    test.use({ settings: { language } });

    test("every view of a stored session reads in words, with no key or placeholder left", async ({
      corvane,
      page,
      bridge,
    }) => {
      await bridge.seed({ sessions: 2, laps: 6 });
      await corvane.open("sessions");
      const rows = page.locator(".session-table > tbody > tr:not(.session-opened)");
      await expect(rows).toHaveCount(2);
      await look(page, `sessions-list-${language}`);
      await rows.first().locator(".session-open").click();
      const opened = page.locator(".opened-session");
      await expect(opened.locator(".lap-table")).toBeVisible();
      await expect(opened.locator(".report-tiles")).toBeVisible();
      await look(page, `sessions-opened-${language}`);

      await corvane.goTo("analysis");
      const tabs = page.locator(".analysis-page [role='radiogroup']").first().getByRole("radio");
      await expect(tabs).toHaveCount(6);
      const report = page.locator(".session-analysis");
      await tabs.nth(3).click();
      await expect(report.locator(".report-tiles")).toBeVisible();
      await look(page, `analysis-report-guided-${language}`);
      const views = report.getByRole("radiogroup").nth(0).getByRole("radio");
      await report.getByRole("radiogroup").nth(1).getByRole("radio").nth(1).click();
      await expect(report.locator(".findings")).toBeVisible();
      await look(page, `analysis-report-detailed-${language}`);
      await views.nth(1).click();
      await expect(report.locator(".lap-chart")).toBeVisible();
      await look(page, `analysis-laps-${language}`);
      await views.nth(2).click();
      await expect(report.locator(".stint-card").first()).toBeVisible();
      await report.locator(".stints button[aria-expanded]").first().click();
      await expect(report.locator(".strategy")).toBeVisible();
      await look(page, `analysis-stints-${language}`);
      await tabs.nth(4).click();
      await expect(page.locator(".progress-tab")).toBeVisible();
      await look(page, `analysis-progress-${language}`);
      await tabs.nth(5).click();
      await look(page, `analysis-training-${language}`);
    });
  });
}
