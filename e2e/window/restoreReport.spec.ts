import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { join } from "node:path";
import { expect, test, type CorvaneWindow } from "./fixture";

const devtools = fileURLToPath(new URL("../../build/bin/corvane-devtools", import.meta.url));

/** Games whose seeded sessions each leave a learned track of their own behind. */
const GAMES = ["gt7", "f1", "acc", "ams2", "ac", "lmu"];

/** The two window sizes of a laptop and of a desktop that the report must fit. */
const SIZES = [
  [1440, 900],
  [1280, 800],
] as const;

const TEXTS = {
  en: {
    export: "Export backup",
    exported: "Backup saved.",
    choose: "Choose backup",
    restore: "Restore backup",
  },
  "pt-BR": {
    export: "Exportar backup",
    exported: "Backup salvo.",
    choose: "Escolher backup",
    restore: "Restaurar backup",
  },
};

const open = (corvane: CorvaneWindow, page: string) =>
  expect(() =>
    corvane.evaluate(`document.querySelector('[data-page="${page}"]').click();`),
  ).toPass();

/** Where the report's Dismiss ends and the window ends, the warnings shown, and the page's body. */
const layout = (corvane: CorvaneWindow) =>
  corvane.evaluate<{ dismissBottom: number; height: number; warnings: number; body: number[] }>(
    `const report = document.querySelector(".restore-report");
     const dismiss = report?.querySelector(".restore-report-head button");
     const body = document.querySelector(".app-body").getBoundingClientRect();
     return {
       dismissBottom: dismiss ? dismiss.getBoundingClientRect().bottom : -1,
       height: window.innerHeight,
       warnings: report ? report.querySelectorAll(".banner").length : 0,
       body: [body.top, body.width, body.height],
     };`,
  );

async function resize(corvane: CorvaneWindow, [width, height]: readonly [number, number]) {
  const id = await corvane.desktop.focus("Corvane");
  corvane.desktop.run("xdotool", "windowsize", "--sync", id, String(width), String(height));
  await expect
    .poll(() => corvane.evaluate<number[]>("return [window.innerWidth, window.innerHeight]"))
    .toEqual([width, height]);
}

function shoot(corvane: CorvaneWindow, path: string): void {
  const id = corvane.desktop.findWindow("Corvane");
  corvane.desktop.run("import", "-window", id, path);
}

for (const language of ["en", "pt-BR"] as const) {
  test(`a backup of the same data folder previews, restores and reports in a window of any size (${language})`, async ({
    corvane,
  }, info) => {
    test.setTimeout(180_000);
    const texts = TEXTS[language];
    for (const game of GAMES) {
      execFileSync(devtools, [
        "seed",
        "--data-dir",
        corvane.dataDir,
        "--sessions",
        "2",
        "--laps",
        "2",
        "--game",
        game,
      ]);
    }
    const archive = join(corvane.home, "Everything.gt7backup");
    await corvane.prepare({ language }).launch();
    await corvane.evaluate(`document.querySelector(".splash")?.click();`);
    await open(corvane, "settings");
    await expect.poll(() => corvane.text()).toContain(texts.choose);
    await corvane.clickButton(texts.export);
    await corvane.desktop.answerFileDialog("Corvane backup", archive);
    await expect.poll(() => corvane.text(), { timeout: 30_000 }).toContain(texts.exported);
    await corvane.clickButton(texts.choose);
    await corvane.desktop.answerFileDialog("Corvane backup", archive);
    await expect
      .poll(() => corvane.evaluate("return document.querySelector('.backup-preview') !== null"), {
        timeout: 30_000,
      })
      .toBe(true);
    for (const size of SIZES) {
      await resize(corvane, size);
      await corvane.evaluate(`document.querySelector(".backup-preview").scrollIntoView();`);
      shoot(corvane, info.outputPath(`preview-${language}-${size[0]}.png`));
    }

    await corvane.clickButton(texts.restore);
    // Each learned track and the settings were kept, as the data folder already had them.
    await expect
      .poll(async () => (await layout(corvane)).warnings, { timeout: 30_000 })
      .toBeGreaterThanOrEqual(GAMES.length + 1);
    await expect(async () => {
      await corvane.evaluate(`document.querySelector(".splash")?.click();`);
      expect(await corvane.evaluate("return document.querySelector('.splash') === null")).toBe(
        true,
      );
    }).toPass();
    for (const size of SIZES) {
      await resize(corvane, size);
      await open(corvane, "settings");
      await expect.poll(() => corvane.text()).toContain(texts.choose);
      const settings = await layout(corvane);
      expect(settings.dismissBottom).toBeGreaterThan(0);
      expect(settings.dismissBottom).toBeLessThanOrEqual(settings.height);
      shoot(corvane, info.outputPath(`report-settings-${language}-${size[0]}.png`));

      await open(corvane, "dashboard");
      await expect.poll(async () => (await layout(corvane)).body[0]).toBe(0);
      const dashboard = await layout(corvane);
      expect(dashboard.dismissBottom).toBeLessThanOrEqual(dashboard.height);
      // The screen keeps the whole window, as it has with no report.
      expect(dashboard.body).toEqual([0, size[0], size[1]]);
      shoot(corvane, info.outputPath(`report-dashboard-${language}-${size[0]}.png`));
    }
  });
}
