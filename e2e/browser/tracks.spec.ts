import type { Page } from "@playwright/test";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { join } from "node:path";
import { expect, test } from "../fixtures";
import { squareTrack } from "../fixtures/squareTrack";

/** The two public datasets, with unchanged sample files; never part of the repository. */
const DATASETS = join(import.meta.dirname, "../../../shared/games/tracks");
const BUILD_SETTINGS = join(import.meta.dirname, "../../build/build-settings.json");

function datasetAddresses(): { gt7: string; world: string } | null {
  if (!existsSync(BUILD_SETTINGS)) {
    return null;
  }
  const settings = JSON.parse(readFileSync(BUILD_SETTINGS, "utf8"));
  return settings.gt7TracksUrl && settings.worldTracksUrl
    ? { gt7: settings.gt7TracksUrl, world: settings.worldTracksUrl }
    : null;
}

/**
 * Serves the datasets on loopback and answers the page's downloads from there, counting what was
 * asked. The samples hold three of the circuits: the others are answered with Monza's file.
 */
class DatasetServer {
  readonly asked: string[] = [];
  failing = new Set<string>();
  private server?: Server;

  async start(): Promise<string> {
    this.server = createServer((request, response) => {
      const path = decodeURIComponent(request.url ?? "/").slice(1);
      this.asked.push(path);
      const [folder = "", ...rest] = path.split("/");
      let file = join(DATASETS, folder, ...rest);
      if (folder === "world" && !existsSync(file)) {
        file = join(DATASETS, "world", "Monza.csv");
      }
      if (this.failing.has(path) || path.includes("..") || !existsSync(file)) {
        response.writeHead(this.failing.has(path) ? 500 : 404).end();
        return;
      }
      response.writeHead(200).end(readFileSync(file));
    });
    await new Promise<void>((resolve) => this.server!.listen(0, "127.0.0.1", resolve));
    return `http://127.0.0.1:${(this.server.address() as AddressInfo).port}`;
  }

  stop(): void {
    this.server?.close();
  }
}

const addresses = datasetAddresses();

async function serveDatasets(page: Page, server: DatasetServer) {
  const origin = await server.start();
  const routes = { gt7: `${origin}/gt7/`, world: `${origin}/world/` };
  for (const [name, base] of Object.entries(addresses!)) {
    await page.route(`${base}**`, async (route) => {
      const local = routes[name as keyof typeof routes] + route.request().url().slice(base.length);
      await route.fulfill({ response: await route.fetch({ url: local }) });
    });
  }
}

test.describe("track maps", () => {
  test.skip(!existsSync(DATASETS), `no track datasets at ${DATASETS}`);
  test.skip(!addresses, "this build has no dataset addresses");

  let server: DatasetServer;
  test.beforeEach(() => {
    server = new DatasetServer();
  });
  test.afterEach(() => server.stop());

  test("an update fetches every circuit and only the bundles the pack needs", async ({
    corvane,
    page,
  }) => {
    await serveDatasets(page, server);
    const index = JSON.parse(readFileSync(join(DATASETS, "gt7/index.json"), "utf8"));
    await corvane.open("tracks");
    const needed = await corvane.request<string[]>("track_pack_needs", { game: "gt7", index });
    await page.getByRole("button", { name: "Update tracks" }).click();
    await expect(page.getByText(/^Track maps updated: \d+ new or improved/)).toBeVisible({
      timeout: 30_000,
    });
    const csvs = server.asked.filter((path) => path.startsWith("world/"));
    expect(csvs).toHaveLength(25);
    expect(new Set(csvs).size).toBe(25);
    const bundles = server.asked.filter((path) => path.startsWith("gt7/tracks/"));
    expect(bundles.map((path) => path.slice("gt7/".length)).sort()).toEqual([...needed].sort());
    const catalogue = page.locator(".card", { hasText: "All tracks" });
    await expect(
      catalogue.getByText(/^\d+ tracks · \d+ layouts · \d+ with the full map/),
    ).toBeVisible();
    await catalogue.getByLabel("Search tracks").fill("daytona");
    await expect(catalogue.getByText("Daytona", { exact: false }).first()).toBeVisible();
  });

  test.describe(() => {
    test.use({ expectedErrors: /status of 500/ });
    test("a pack that fails with no circuit either is a warning, never a success", async ({
      corvane,
      page,
    }) => {
      await serveDatasets(page, server);
      server.failing.add("gt7/index.json");
      server.failing.add("world/Spa.csv");
      await corvane.open("tracks");
      await page.getByRole("button", { name: "Update tracks" }).click();
      await expect(
        page.getByText(
          "Could not download the tracks now — the current maps keep working (HTTP 500)",
        ),
      ).toBeVisible({ timeout: 30_000 });
      await expect(page.getByText(/^Track maps updated/)).toHaveCount(0);
      await expect(page.getByRole("button", { name: "Update tracks" })).toBeEnabled();
    });

    test("circuits that arrived are an update even when the pack fails", async ({
      corvane,
      page,
    }) => {
      await serveDatasets(page, server);
      server.failing.add("gt7/index.json");
      await corvane.open("tracks");
      await page.getByRole("button", { name: "Update tracks" }).click();
      await expect(page.getByText(/^Track maps updated: 0 new or improved/)).toBeVisible({
        timeout: 30_000,
      });
      await expect(page.getByText(/^Could not download the tracks/)).toHaveCount(0);
    });
  });
});

test("a click on the preview line adds a sector, one beside it does not", async ({
  corvane,
  page,
  bridge,
}) => {
  const file = join(bridge.dataDir, "square.corvanetrack.json");
  writeFileSync(file, JSON.stringify(squareTrack()));
  await corvane.open("tracks");
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Import" }).click();
  await (await chooser).setFiles(file);
  await expect(page.getByRole("listitem").filter({ hasText: "Square" })).toBeVisible();
  const preview = page.locator(".track-preview svg");
  await expect(preview).toHaveAttribute("aria-label", /^Track outline/);
  await preview.click({ position: { x: 344 + 26, y: 16 } });
  await preview.click({ position: { x: 344, y: 20 } });
  await expect(page.getByText("S2 @ 25.0%")).toBeVisible();
  await expect(page.locator(".track-sector")).toHaveCount(1);
});
