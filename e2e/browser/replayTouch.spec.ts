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

// A pointer that can hover finds the bar again; a finger must not lose it.
for (const { screen, touch, barAtRest } of [
  { screen: "a touch screen", touch: true, barAtRest: "shown" },
  { screen: "a mouse", touch: false, barAtRest: "hidden" },
]) {
  test.describe(`with ${screen}`, () => {
    test.use({ hasTouch: touch, isMobile: touch });

    test(`the replay bar is ${barAtRest} while the viewer's controls rest`, async ({
      corvane,
      page,
      bridge,
      playStation,
    }) => {
      await corvane.open();
      expect(await page.evaluate(() => matchMedia("(hover: none)").matches)).toBe(touch);
      await replayARecording({ corvane, bridge, playStation });
      await expect(replayBar(page)).toHaveCount(1);
      await expect(page.locator(".viewer")).not.toHaveAttribute("data-controls", /.*/);
      await (touch ? expect(replayBar(page)).toBeVisible() : expect(replayBar(page)).toBeHidden());
    });
  });
}
