import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";

const SHOTS = process.env.CORVANE_SHOTS;

async function shoot(page: Page, name: string) {
  if (SHOTS) {
    await page.screenshot({ path: `${SHOTS}/${name}.png`, fullPage: true });
  }
}

test("a coached corner becomes an exercise that leads back to its section and to a comparison", async ({
  corvane,
  page,
  bridge,
}) => {
  await bridge.seed({ sessions: 1, laps: 6 });
  await corvane.open("analysis");
  await page.getByRole("radio", { name: "Session report" }).click();
  const report = page.locator(".session-analysis");
  await expect(report.locator(".report-tiles")).toBeVisible();
  await expect(report).not.toContainText(/\{\w+\}|report\.|coaching\./);
  await page.getByRole("checkbox", { name: "Map alongside" }).uncheck();
  await shoot(page, "analysis-report-en");
  const cards = report.locator(".coaching-card");
  await expect(cards.first()).toBeVisible();
  await cards.first().getByRole("button", { name: "Save exercise" }).click();
  await expect(cards.first().getByRole("button", { name: "Exercise saved" })).toBeDisabled();

  await page.getByRole("radio", { name: "Training" }).click();
  const goal = page.locator(".goal-card").first();
  await expect(goal).toBeVisible();
  await shoot(page, "analysis-training-en");
  await goal.getByRole("button", { name: "View section" }).click();
  await expect(page.getByRole("radio", { name: "One lap" })).toBeChecked();
  await page.getByRole("button", { name: "Compare with another lap" }).click();
  await expect(page.getByRole("radio", { name: "Compare laps" })).toBeChecked();
  const b = page.getByRole("group", { name: "B" });
  await b.getByRole("combobox", { name: "Session" }).selectOption({ index: 1 });
  const laps = b.getByLabel("Lap").locator("option");
  await expect(laps.nth(2)).toBeAttached();
  await b.getByLabel("Lap").selectOption({ index: 2 });
  await expect(page.locator(".player-label")).toHaveText(/^0:00\.000 \/ \d:\d{2}\.\d{3}$/);
  await shoot(page, "analysis-compare-from-training-en");
});

test.describe(() => {
  test.use({ settings: { language: "pt-BR" } });
  test("the report's session picker shows the whole start of a session at 1280", async ({
    corvane,
    page,
    bridge,
  }) => {
    await page.setViewportSize({ width: 1280, height: 800 });
    await bridge.seed({ sessions: 2, laps: 3 });
    await corvane.open("analysis");
    await page.getByRole("radio", { name: "Relatório da sessão" }).click();
    const picker = page.locator(".analysis-tab > .field select");
    await expect(picker).toBeVisible();
    const room = await picker.evaluate((select: HTMLSelectElement) => {
      const style = getComputedStyle(select);
      const pen = document.createElement("canvas").getContext("2d")!;
      pen.font = style.font;
      const text = pen.measureText(select.options[select.selectedIndex]!.text).width;
      const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
      return select.clientWidth - padding - text;
    });
    expect(room).toBeGreaterThanOrEqual(0);
  });
});
