import { expect, test } from "../fixtures";

test.use({ settings: { retentionDays: 30 } });

// Twenty-two sessions driven over three weeks, then the program started with its clock 60 days
// ahead: no start of the page deletes any of them, nor the session this run drives.
test("a clock set ahead deletes no history at start-up", async ({
  corvane,
  page,
  bridge,
  playStation,
}) => {
  await bridge.seed({ sessions: 22, laps: 1, daysAgo: 60 });
  const sessions = async () => (await corvane.request<unknown[]>("list_sessions")).length;
  await corvane.open("settings");
  await expect.poll(sessions).toBe(22);

  const panel = page.locator('[data-section="connection"]');
  await panel.getByLabel("PlayStation IP").fill(playStation.address);
  playStation.playing = true;
  await panel.getByRole("button", { name: "Connect", exact: true }).click();
  await expect.poll(sessions, { timeout: 30_000 }).toBe(23);

  await corvane.open("sessions");
  expect(await corvane.request("apply_retention", { days: 30 })).toBe(0);
  expect(await sessions()).toBe(23);
});
