import { createSocket } from "node:dgram";
import { once } from "node:events";
import { existsSync, readdirSync, readFileSync, renameSync, statSync } from "node:fs";
import { join } from "node:path";
import { PretendPlayStation } from "../fixtures/PretendPlayStation";
import { expect, test, type CorvaneWindow } from "./fixture";

const command = (corvane: CorvaneWindow, cmd: object) => corvane.request("engine_command", { cmd });

/** The port on which the program looks for the console's heartbeat answers. */
const CONSOLE_PORT = 33739;

/** Every file below a folder, by its path. */
function filesUnder(folder: string): string[] {
  if (!existsSync(folder)) {
    return [];
  }
  return readdirSync(folder, { recursive: true, encoding: "utf8" })
    .map((name) => join(folder, name))
    .filter((path) => statSync(path).isFile());
}

async function openSettings(corvane: CorvaneWindow): Promise<void> {
  await corvane.evaluate(`document.querySelector(".splash")?.click();`);
  await expect(() =>
    corvane.evaluate(`document.querySelector('[data-page="settings"]').click();`),
  ).toPass();
  await expect.poll(() => corvane.text()).toContain("Choose backup");
}

/** Presses a button of the backup panel and answers its file dialog with `path`. */
async function throughDialog(corvane: CorvaneWindow, button: string, path: string) {
  await corvane.clickButton(button);
  await corvane.desktop.answerFileDialog("Corvane backup", path);
}

test("a backup made on the settings page restores into a new folder and replays", async ({
  corvane,
}) => {
  // A recording, an export, a restart and a restore: longer than one window test is given.
  test.setTimeout(120_000);
  const archive = join(corvane.home, "Monza.gt7backup");
  await corvane.prepare().launch();
  const recordings = join(corvane.dataDir, "recordings");
  const socket = createSocket("udp4").bind(CONSOLE_PORT, "127.0.0.1");
  await once(socket, "listening");
  const playStation = new PretendPlayStation(socket);
  playStation.playing = true;
  await command(corvane, { type: "connectLive", ip: playStation.address, mode: "AUTO" });
  await expect(async () => {
    await command(corvane, { type: "startRecording" });
    expect(filesUnder(recordings)).toHaveLength(1);
  }).toPass();
  const [recording] = filesUnder(recordings) as [string];
  // The recorder writes out every 600 records, ten seconds of packets, later on a busy machine.
  await expect.poll(() => statSync(recording).size, { timeout: 40_000 }).toBeGreaterThan(4_000);
  await command(corvane, { type: "stopRecording" });
  await command(corvane, { type: "disconnect" });
  playStation.switchOff();

  await openSettings(corvane);
  await throughDialog(corvane, "Export backup", archive);
  await expect.poll(() => corvane.text(), { timeout: 30_000 }).toContain("Backup saved.");
  expect(statSync(archive).size).toBeGreaterThan(4_000);

  // The same driver on a new computer: the program starts in a data folder of its own.
  await corvane.desktop.askToClose("Corvane");
  await expect.poll(() => corvane.desktop.findWindow("Corvane")).toBe("");
  renameSync(corvane.dataDir, `${corvane.dataDir}.before`);
  await corvane.prepare().launch();
  await openSettings(corvane);
  await throughDialog(corvane, "Choose backup", archive);
  await expect.poll(() => corvane.text(), { timeout: 30_000 }).toContain("Review backup");
  expect(await corvane.text()).toContain("1 recording ·");
  await corvane.clickButton("Restore backup");
  await expect.poll(() => corvane.text(), { timeout: 30_000 }).toMatch(/Backup restored: /);

  const imported = filesUnder(join(recordings, "imported"));
  expect(imported).toHaveLength(1);
  const restored = imported[0]!;
  expect(restored).toContain(join(recordings, "imported"));
  expect(readFileSync(restored)).toEqual(
    readFileSync(recording.replace(corvane.dataDir, `${corvane.dataDir}.before`)),
  );
  await corvane.evaluate(`window.events = [];
     await __CORVANE_SHELL__.subscribe((event) => events.push(event));`);
  expect(await command(corvane, { type: "loadReplay", path: restored })).toBeNull();
  const replay = () =>
    corvane.evaluate<{ path: string; positionMs: number; durationMs: number } | null>(
      `const status = events.filter((event) => event.d?.replay).at(-1);
       return status ? status.d.replay : null;`,
    );
  await expect.poll(replay).toMatchObject({ path: restored });
  expect((await replay())!.durationMs).toBeGreaterThan(0);
  await expect.poll(async () => (await replay())!.positionMs).toBeGreaterThan(0);
  const errors =
    "return events.filter((event) => event.t === 'notice' && event.d.kind === 'error')";
  expect(await corvane.evaluate(errors)).toEqual([]);
});

test("a backup restored during the demo leaves no figure drawn as live", async ({
  corvane,
}, info) => {
  test.setTimeout(120_000);
  const archive = join(corvane.home, "Demo.gt7backup");
  const speed = `return document.querySelector('[data-type="speed.number"] .w-value')?.textContent`;
  await corvane.prepare().launch();
  await command(corvane, { type: "startDemo", game: "gt7" });
  await expect.poll(() => corvane.evaluate(speed)).toMatch(/^[1-9]\d*$/);

  await openSettings(corvane);
  await throughDialog(corvane, "Export backup", archive);
  await expect.poll(() => corvane.text(), { timeout: 30_000 }).toContain("Backup saved.");
  await throughDialog(corvane, "Choose backup", archive);
  await expect.poll(() => corvane.text(), { timeout: 30_000 }).toContain("Review backup");
  await corvane.clickButton("Restore backup");
  await expect.poll(() => corvane.text(), { timeout: 30_000 }).toMatch(/Backup restored: /);
  // The page starts again over the restored data.
  await expect
    .poll(() => corvane.evaluate("return document.querySelector('.splash') === null"))
    .toBe(true);

  await expect(() =>
    corvane.evaluate(`document.querySelector('[data-page="dashboard"]').click();`),
  ).toPass();
  await expect.poll(() => corvane.text()).toContain("WAITING FOR GT7");
  // Long past the staleness limit: nothing keeps the demo's figures up.
  await expect.poll(() => corvane.evaluate(speed), { timeout: 5_000 }).toBe("—");
  corvane.desktop.run("import", "-window", "root", info.outputPath("dashboard.png"));
  expect(await corvane.text()).not.toContain("DEMO DATA");
});
