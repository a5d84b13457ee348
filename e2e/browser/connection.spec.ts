import { expect, test } from "../fixtures";

test("the demo starts and stops from the connection panel", async ({ corvane, page }) => {
  await corvane.open("settings");
  const panel = page.locator('[data-section="connection"]');
  await panel.getByRole("button", { name: "Start demo" }).click();
  await expect(panel.getByText("Showing DEMO data.", { exact: false })).toBeVisible();
  await expect(page.locator(".topbar")).toContainText("DEMO DATA");
  await panel.getByRole("button", { name: "Stop demo" }).click();
  await expect(panel.getByRole("button", { name: "Start demo" })).toBeVisible();
});

test("a console on loopback connects, is lost and comes back", async ({
  corvane,
  page,
  playStation,
}) => {
  await corvane.open("settings");
  const panel = page.locator('[data-section="connection"]');
  await panel.getByLabel("PlayStation IP").fill(playStation.address);
  playStation.playing = true;
  await panel.getByRole("button", { name: "Connect", exact: true }).click();
  await expect(panel.getByText("Receiving GT7 telemetry.")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByText("Connected to GT7")).toBeVisible();

  playStation.playing = false;
  await expect(panel.getByText("Telemetry stopped. Reconnecting automatically…")).toBeVisible({
    timeout: 20_000,
  });
  await expect(page.getByText("GT7 telemetry lost — reconnecting")).toBeVisible();

  playStation.playing = true;
  await expect(panel.getByText("Receiving GT7 telemetry.")).toBeVisible({ timeout: 20_000 });
  await expect(panel.getByRole("button", { name: "Disconnect" })).toBeVisible();
});
