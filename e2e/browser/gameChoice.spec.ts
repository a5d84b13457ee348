import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";
import { freeUdpPort } from "../fixtures/udp";
import { squareTrack } from "../fixtures/squareTrack";

test.beforeEach(({ bridge }) => {
  mkdirSync(join(bridge.dataDir, "tracks"));
  bridge.writeJson("tracks/square.json", squareTrack());
});

const panelOf = (page: Page) => page.locator('[data-section="connection"]');
const badge = (page: Page) => page.locator(".topbar").getByText(/^(Waiting|Disconnected|DEMO)/);

async function choose(page: Page, game: string) {
  await panelOf(page).getByLabel("Game", { exact: true }).selectOption({ label: game });
}

/** The Tracks page: the list's own entries, or its empty state. */
async function expectLibrary(page: Page, shows: "Square" | "empty") {
  const library = page.locator(".app-body");
  if (shows === "empty") {
    await expect(library.getByText("No tracks learned yet", { exact: false })).toBeVisible();
    await expect(library.getByRole("listitem")).toHaveCount(0);
  } else {
    await expect(library.getByRole("listitem").filter({ hasText: "Square" })).toBeVisible();
  }
}

test("a game chosen during a connection leaves it, and every text, on the running game", async ({
  corvane,
  page,
  bridge,
  playStation,
}) => {
  await corvane.open("settings");
  const panel = panelOf(page);
  await panel.getByLabel("PlayStation IP").fill(playStation.address);
  await panel.getByRole("button", { name: "Connect", exact: true }).click();
  await expect(badge(page)).toHaveText("Waiting for GT7", { timeout: 10_000 });

  await choose(page, "Forza Motorsport");
  await expect(panel.getByLabel("UDP port")).toHaveValue("5300");
  await expect(panel.getByRole("button", { name: "Disconnect" })).toBeVisible();
  await expect(panel.locator(".conn-status")).toContainText("Waiting for GT7");
  await expect(badge(page)).toHaveText("Waiting for GT7");
  await expect(page.getByText("Waiting for Forza")).toHaveCount(0);
  await panel.getByText("Technical details and help").click();
  await expect(panel.locator(".diag-grid")).toContainText(
    `Local receive port${bridge.gt7Ports.receive}`,
  );
  await corvane.goTo("dashboard");
  await expect(page.getByText("WAITING FOR GT7")).toBeVisible();
  await corvane.goTo("tracks");
  await expectLibrary(page, "Square");

  // Stopped, the engine is on the game chosen.
  await corvane.goTo("settings");
  await panel.getByRole("button", { name: "Disconnect" }).click();
  await expect(badge(page)).toHaveText("Disconnected");
  await corvane.goTo("dashboard");
  await expect(page.getByText("WAITING FOR FORZA")).toBeVisible();
  await corvane.goTo("tracks");
  await expectLibrary(page, "empty");
});

test("the Tracks page follows a new live game, the source stopping and the settings", async ({
  corvane,
  page,
  playStation,
}) => {
  await corvane.open("tracks");
  await expectLibrary(page, "Square");

  // Settings changed while nothing runs.
  await corvane.goTo("settings");
  await choose(page, "EA SPORTS F1 25");
  await corvane.goTo("tracks");
  await expectLibrary(page, "empty");
  await corvane.goTo("settings");
  await choose(page, "Gran Turismo 7");
  await corvane.goTo("tracks");
  await expectLibrary(page, "Square");
  await expect(page.getByText("Mark braking boards")).toBeVisible();

  // A live game takes over from the one chosen, before it has given a lap.
  await corvane.request("engine_command", {
    cmd: { type: "connectLive", ip: playStation.address, mode: "AUTO" },
  });
  await corvane.request("engine_command", {
    cmd: { type: "connectGame", game: "fh", ip: null, port: await freeUdpPort() },
  });
  await expectLibrary(page, "empty");
  await expect(page.getByText("Mark braking boards")).toHaveCount(0);

  // Stopped, back to the game chosen in the settings.
  await corvane.request("engine_command", { cmd: { type: "disconnect" } });
  await expectLibrary(page, "Square");
  await expect(page.getByText("Mark braking boards")).toBeVisible();
});

test.describe("the demo", () => {
  async function startDemo(page: Page) {
    const panel = panelOf(page);
    await panel.getByRole("button", { name: "Start demo" }).click();
    await expect(panel.getByRole("button", { name: "Stop demo" })).toBeVisible();
  }

  // A backup export, which the browser's page cannot make, is the real window's to show.
  test("stopped, or replaced by a console, it gives back the driver's own tracks", async ({
    corvane,
    page,
    playStation,
  }) => {
    const showTracks = async () => {
      await corvane.goTo("tracks");
      await expectLibrary(page, "Square");
      await corvane.goTo("settings");
    };
    await corvane.open("settings");
    const panel = panelOf(page);

    await startDemo(page);
    await corvane.goTo("tracks");
    await expectLibrary(page, "empty");
    await corvane.goTo("settings");
    await panel.getByRole("button", { name: "Stop demo" }).click();
    await showTracks();

    await startDemo(page);
    await panel.getByLabel("PlayStation IP").fill(playStation.address);
    await panel.getByRole("button", { name: "Connect", exact: true }).click();
    await showTracks();
  });
});
