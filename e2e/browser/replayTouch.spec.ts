import { existsSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "../fixtures";
import type { DevBridge } from "../fixtures/DevBridge";
import type { PretendPlayStation } from "../fixtures/PretendPlayStation";

interface Rig {
  corvane: { request(method: string, params?: object): Promise<unknown> };
  bridge: DevBridge;
  playStation: PretendPlayStation;
}

/** A few seconds from the console on loopback, recorded and then played back in the viewer. */
async function replayARecording({ corvane, bridge, playStation }: Rig) {
  const command = (cmd: object) => corvane.request("engine_command", { cmd });
  const folder = join(bridge.dataDir, "recordings");
  const recording = () =>
    existsSync(folder) ? readdirSync(folder).map((name) => join(folder, name))[0] : undefined;
  playStation.playing = true;
  await command({ type: "connectLive", ip: playStation.address, mode: "AUTO" });
  await expect(async () => {
    await command({ type: "startRecording" });
    expect(recording()).toBeDefined();
  }).toPass({ timeout: 20_000 });
  await expect.poll(() => recording() && statSync(recording()!).size).toBeGreaterThan(4_000);
  await command({ type: "stopRecording" });
  await command({ type: "loadReplay", path: recording() });
}

const replayBar = (page: Page) => page.locator(".replay-bar");

test.describe("on a screen without hover", () => {
  test.use({ hasTouch: true, isMobile: true });

  test("the replay bar stays when the viewer's controls hide", async ({
    corvane,
    page,
    bridge,
    playStation,
  }) => {
    await corvane.open();
    expect(await page.evaluate(() => matchMedia("(hover: none)").matches)).toBe(true);
    await replayARecording({ corvane, bridge, playStation });
    await expect(page.locator(".viewer")).not.toHaveAttribute("data-controls", /.*/);
    await expect(replayBar(page)).toBeVisible();
  });
});

test("with a mouse the replay bar hides with the viewer's controls", async ({
  corvane,
  page,
  bridge,
  playStation,
}) => {
  await corvane.open();
  await replayARecording({ corvane, bridge, playStation });
  await expect(replayBar(page)).toHaveCount(1);
  await expect(page.locator(".viewer")).not.toHaveAttribute("data-controls", /.*/);
  await expect(replayBar(page)).toBeHidden();
});
