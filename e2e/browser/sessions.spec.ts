import { readFileSync } from "node:fs";
import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";

const SHOTS = process.env.CORVANE_SHOTS;

async function shoot(page: Page, name: string) {
  if (SHOTS) {
    await page.screenshot({ path: `${SHOTS}/${name}.png`, fullPage: true });
  }
}

const rows = (page: Page) => page.locator(".session-table > tbody > tr:not(.session-opened)");
const footer = (page: Page) => page.locator(".session-pages > span");

test("51 sessions fill two pages, and removing the last page's only row goes back to the first", async ({
  corvane,
  page,
  bridge,
}) => {
  await bridge.seed({ sessions: 51, laps: 1 });
  await corvane.open("sessions");
  await expect(footer(page)).toHaveText("51 sessions · 1/2");
  await expect(rows(page)).toHaveCount(50);
  await page.getByRole("button", { name: "Next" }).click();
  await expect(footer(page)).toHaveText("51 sessions · 2/2");
  await expect(rows(page)).toHaveCount(1);
  page.once("dialog", (dialog) => void dialog.accept());
  await rows(page).getByRole("button", { name: "Delete" }).click();
  await expect(footer(page)).toHaveText("50 sessions · 1/1");
  await expect(rows(page)).toHaveCount(50);
});

test("a session file exported and imported twice stands once in the list, as the sender's", async ({
  corvane,
  page,
  bridge,
}) => {
  const [id] = await bridge.seed({ sessions: 1, laps: 3 });
  await corvane.open("sessions");
  await corvane.request("update_session_metadata", {
    sessionId: id,
    patch: { trackName: "Le Mans / 24h" },
  });
  await page.reload();
  await corvane.open("sessions");
  await expect(rows(page).first()).toContainText("Le Mans / 24h");
  await page.getByRole("button", { name: "Share sessions" }).click();
  await page.getByLabel("Your name on shared sessions").fill("Max");
  const download = page.waitForEvent("download");
  await rows(page).first().getByRole("button", { name: "Export / send to friends" }).click();
  const file = await download;
  expect(file.suggestedFilename()).toMatch(/^Max - Le Mans _ 24h - \d{4}-\d{2}-\d{2}\.gt7session$/);
  const path = await file.path();

  for (let time = 0; time < 2; time += 1) {
    const chooser = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Import session…" }).click();
    await (await chooser).setFiles(path);
    await expect(page.getByText("Max's session imported (3 laps).").last()).toBeVisible();
  }
  await expect(rows(page)).toHaveCount(2);
  await expect(page.locator(".session-table .badge", { hasText: "by Max" })).toHaveCount(1);
  await shoot(page, "sessions-imported-en");
});

test("a damaged session file says why and adds nothing", async ({ corvane, page, bridge }) => {
  await bridge.seed({ sessions: 1, laps: 1 });
  await corvane.open("sessions");
  await expect(rows(page)).toHaveCount(1);
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Import session…" }).click();
  await (
    await chooser
  ).setFiles({
    name: "broken.gt7session",
    mimeType: "application/json",
    buffer: Buffer.from('{"format":"gt7session","laps":[{"lap":'),
  });
  const failure = page.locator(".toast.tone-error").first();
  await expect(failure).toBeVisible();
  // A truncated file cannot be read as a session file at all.
  await expect(failure).toContainText("This is not a Corvane session file.");
  await shoot(page, "sessions-damaged-file-en");
  await expect(rows(page)).toHaveCount(1);
  await expect(footer(page)).toHaveText("1 session · 1/1");
});

test("lap downloads carry exactly the bytes the program answers", async ({
  corvane,
  page,
  bridge,
}) => {
  const [sessionId] = await bridge.seed({ sessions: 1, laps: 3 });
  await corvane.open("sessions");
  await rows(page).first().locator(".session-open").click();
  const lapRow = page.locator(".opened-session .lap-table tbody tr").first();
  const laps = await corvane.request<{ lapId: string; number: number; timeMs: number }[]>(
    "list_laps",
    { sessionId },
  );
  const first = laps.at(-1)!;
  for (const [label, format] of [
    ["This lap as CSV (spreadsheet)", "csv"],
    ["This lap for MoTeC i2 (.ld)", "motec"],
  ] as const) {
    const download = page.waitForEvent("download");
    await page
      .locator(".opened-session .lap-table tbody tr", { hasText: new RegExp(`^${first.number}`) })
      .getByRole("button", { name: label })
      .click();
    const file = await download;
    const answer = await corvane.request<{ name: string; content?: string; base64?: string }>(
      "export_laps",
      { sessionId, format, lapId: first.lapId, lap: first.number, timeMs: first.timeMs },
    );
    expect(file.suggestedFilename()).toBe(answer.name);
    const bytes = readFileSync(await file.path());
    const expected =
      answer.base64 !== undefined
        ? Buffer.from(answer.base64, "base64")
        : Buffer.from(answer.content ?? "", "utf8");
    expect(bytes.equals(expected)).toBe(true);
  }
  await expect(lapRow).toBeVisible();
  await shoot(page, "sessions-opened-en");
});

test("a lap table turns into labelled blocks at 600px and stays a table above, also inside the library's narrow form", async ({
  corvane,
  page,
  bridge,
}) => {
  await bridge.seed({ sessions: 1, laps: 3 });
  await corvane.open("sessions");
  await rows(page).first().locator(".session-open").click();
  const table = page.locator(".opened-session .lap-table");
  const firstCell = table.locator("tbody tr").first().locator("td").first();
  const labelOf = (cell: typeof firstCell) =>
    cell.evaluate((element) => getComputedStyle(element, "::before").content);
  for (const [width, stacked] of [
    [1440, false],
    [700, false],
    [601, false],
    [600, true],
    [375, true],
  ] as const) {
    await page.setViewportSize({ width, height: 900 });
    await expect(table.locator("thead"), `header at ${width}px`).toBeVisible({ visible: !stacked });
    expect(await labelOf(firstCell), `label at ${width}px`).toBe(stacked ? '"Lap"' : "none");
    if (stacked) {
      // The lap's links sit within the window, with no sideways scrolling to reach them.
      const link = table.getByRole("button", { name: "See on the track" }).first();
      await link.scrollIntoViewIfNeeded();
      const box = (await link.boundingBox())!;
      expect(box.x + box.width, `links at ${width}px`).toBeLessThanOrEqual(width);
    }
  }
});
