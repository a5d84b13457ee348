import { expect, test } from "../fixtures";

test.use({ settings: { retentionDays: 30 } });

// Twenty-two sessions driven over three weeks, then the program started with its clock 60 days
// ahead: the start deletes none of them, nor what this run drives, however often the page loads.
test("a clock set ahead deletes no history at start-up", async ({ corvane, page, bridge }) => {
  await bridge.seed({ sessions: 22, laps: 1, daysAgo: 60 });
  const sessions = async () => (await corvane.request<unknown[]>("list_sessions")).length;
  await corvane.open("settings");
  await expect.poll(sessions).toBe(22);

  const panel = page.locator('[data-section="connection"]');
  await panel.getByRole("button", { name: "Start demo" }).click();
  await expect.poll(sessions, { timeout: 15_000 }).toBe(23);
  await panel.getByRole("button", { name: "Stop demo" }).click();

  await corvane.open("settings");
  expect(await corvane.request("apply_retention", { days: 30 })).toBe(0);
  expect(await sessions()).toBe(23);
});
