import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";
import { freeTcpPort } from "../fixtures/tcp";

const widgets = (page: Page) => page.locator(".widget-slot");

// A browser asks for an icon that the page does not name, and the overlay server has none.
test.use({
  expectedErrors: /status of 404 \(Not Found\) \(http:\/\/127\.0\.0\.1:\d+\/favicon\.ico\)$/,
});

test("a stream overlay shows its screen on a transparent page and follows an edit", async ({
  corvane,
  page,
  context,
}, info) => {
  await corvane.open("editor");
  const { port } = await corvane.request<{ port: number }>("overlay_start", {
    port: await freeTcpPort(),
  });
  const overlay = await context.newPage();
  await overlay.goto(`http://127.0.0.1:${port}/?overlay=1&screen=6`);
  await expect(widgets(overlay)).toHaveCount(7);
  const backgrounds = await overlay.evaluate(() =>
    [document.documentElement, document.body].map(
      (element) => getComputedStyle(element).background,
    ),
  );
  expect(backgrounds.every((background) => background.startsWith("rgba(0, 0, 0, 0)"))).toBe(true);

  await corvane.request("engine_command", { cmd: { type: "startDemo", game: "gt7" } });
  await expect(overlay.locator('[data-type="speed.number"]')).toContainText(/[1-9]\d+km\/h/);
  await overlay.screenshot({ path: info.outputPath("stream.png"), omitBackground: true });

  await page.getByRole("tab").nth(4).click();
  await expect(page.getByText("The game overlay works in the computer app.")).toBeVisible();
  await page.getByRole("tab").nth(5).click();
  await expect(page.getByRole("region", { name: "Stream overlay" })).toContainText(
    "Turn on the OBS overlay in Settings to stream this screen.",
  );
  await page.screenshot({ path: info.outputPath("editor.png") });
  await page.locator('.editor-stage [data-type="gear.large"]').click();
  await page.keyboard.press("Delete");
  await expect(widgets(overlay)).toHaveCount(6, { timeout: 3000 });

  await overlay.goto(`http://127.0.0.1:${port}/?overlay=1&screen=6&widget=nobody`);
  await overlay.waitForTimeout(1500);
  await expect(widgets(overlay)).toHaveCount(0);
});
