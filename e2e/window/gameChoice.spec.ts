import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { TestInfo } from "@playwright/test";
import { squareTrack } from "../fixtures/squareTrack";
import { expect, test, type CorvaneWindow } from "./fixture";

const command = (corvane: CorvaneWindow, cmd: object) => corvane.request("engine_command", { cmd });

/** A learned GT7 track, in the library's folder before the program starts. */
function learnSquare(corvane: CorvaneWindow) {
  mkdirSync(join(corvane.dataDir, "tracks"), { recursive: true });
  writeFileSync(join(corvane.dataDir, "tracks/square.json"), JSON.stringify(squareTrack()));
}

const goTo = (corvane: CorvaneWindow, page: string) =>
  expect(() =>
    corvane.evaluate(
      `document.querySelector(".splash")?.click();
       document.querySelector('[data-page="' + args[0] + '"]').click();`,
      page,
    ),
  ).toPass();

/** The connection section's game select, as the driver would change it. */
const chooseGame = (corvane: CorvaneWindow, game: string) =>
  corvane.evaluate(
    `const select = document.querySelector('[data-section="connection"] select');
     select.value = args[0];
     select.dispatchEvent(new Event("change", { bubbles: true }));`,
    game,
  );

const topBadge = (corvane: CorvaneWindow) =>
  corvane.evaluate<string>(
    `return document.querySelector('[data-tour="status"] .badge')?.textContent ?? ""`,
  );

const panelText = (corvane: CorvaneWindow) =>
  corvane.evaluate<string>(
    `const panel = document.querySelector('[data-section="connection"]');
     panel.scrollIntoView();
     return panel.innerText;`,
  );

/** Scrolls the Tracks page down to its library, past the catalogue. */
const showLibrary = (corvane: CorvaneWindow) =>
  corvane.evaluate(
    `document.querySelector(".track-library, .app-body .empty-state")?.scrollIntoView({ block: "center" });`,
  );

/** A picture of the window among the test's results, for a person to look at. */
function shoot(corvane: CorvaneWindow, info: TestInfo, name: string) {
  const window = corvane.desktop.findWindow("Corvane");
  corvane.desktop.run("import", "-window", window, info.outputPath(`${name}.png`));
}

const WORDS = {
  en: { waiting: "Waiting for GT7", forza: "Waiting for Forza", empty: "No tracks learned yet" },
  "pt-BR": {
    waiting: "Aguardando GT7",
    forza: "Aguardando Forza",
    empty: "Nenhuma pista aprendida ainda",
  },
};

for (const [language, words] of Object.entries(WORDS)) {
  test(`in ${language}, a game chosen during a connection leaves every text on the running one`, async ({
    corvane,
  }, info) => {
    test.setTimeout(120_000);
    learnSquare(corvane);
    await corvane.prepare({ language, autoConnect: false }).launch();
    await command(corvane, { type: "connectLive", ip: "127.0.0.1", mode: "AUTO" });
    await goTo(corvane, "settings");
    await expect.poll(() => topBadge(corvane)).toBe(words.waiting);
    await chooseGame(corvane, "forza");
    await expect.poll(() => panelText(corvane)).toContain("5300");

    const window = await corvane.desktop.focus("Corvane");
    for (const [width, height] of [
      [1440, 900],
      [1280, 800],
    ]) {
      corvane.desktop.run("xdotool", "windowsize", window, String(width), String(height));
      await expect
        .poll(() => corvane.evaluate("return [innerWidth, innerHeight]"))
        .toEqual([width, height]);
      await goTo(corvane, "settings");
      await expect.poll(() => panelText(corvane)).toContain(words.waiting);
      expect(await corvane.text()).not.toContain(words.forza);
      shoot(corvane, info, `${language}-${width}x${height}-connection`);
      await goTo(corvane, "tracks");
      await expect.poll(() => corvane.text()).toContain("Square");
      await showLibrary(corvane);
      shoot(corvane, info, `${language}-${width}x${height}-tracks`);
    }

    // Stopped, the program is on the game chosen.
    await command(corvane, { type: "disconnect" });
    await expect.poll(() => corvane.text()).toContain(words.empty);
    await showLibrary(corvane);
    shoot(corvane, info, `${language}-stopped-tracks`);
  });
}

test("a backup made during the demo gives back the driver's own tracks", async ({
  corvane,
}, info) => {
  test.setTimeout(120_000);
  learnSquare(corvane);
  await corvane.prepare({ autoConnect: false }).launch();
  await command(corvane, { type: "startDemo", game: "gt7" });
  await goTo(corvane, "tracks");
  await expect.poll(() => corvane.text()).toContain("No tracks learned yet");

  await goTo(corvane, "settings");
  await expect.poll(() => corvane.text()).toContain("Export backup");
  await corvane.evaluate(
    `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Export backup").click();`,
  );
  await corvane.desktop.answerFileDialog("Corvane backup", join(corvane.home, "Demo.gt7backup"));
  await expect.poll(() => corvane.text(), { timeout: 30_000 }).toContain("Backup saved.");
  await goTo(corvane, "tracks");
  await expect.poll(() => corvane.text()).toContain("Square");
  expect(await corvane.text()).not.toContain("No tracks learned yet");
  await showLibrary(corvane);
  shoot(corvane, info, "en-after-backup-tracks");
});
