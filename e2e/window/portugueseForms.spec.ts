import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { By, Key, until } from "selenium-webdriver";
import { expect, test, type CorvaneWindow } from "./fixture";

const devtools = fileURLToPath(new URL("../../build/bin/corvane-devtools", import.meta.url));

const SIZES = [
  [1440, 900],
  [1280, 800],
] as const;

const open = (corvane: CorvaneWindow, page: string) =>
  expect(() =>
    corvane.evaluate(`document.querySelector('[data-page="${page}"]').click();`),
  ).toPass();

/** The input of the field whose label is exactly this text. */
const fieldLabelled = (corvane: CorvaneWindow, label: string) =>
  corvane.driver.wait(
    until.elementLocated(
      By.xpath(
        `//div[contains(@class, "field")][span[@class="field-label" and normalize-space(.)="${label}"]]//input`,
      ),
    ),
    10_000,
  );

async function shootAtEverySize(corvane: CorvaneWindow, name: (width: number) => string) {
  const id = await corvane.desktop.focus("Corvane");
  for (const [width, height] of SIZES) {
    corvane.desktop.run("xdotool", "windowsize", "--sync", id, String(width), String(height));
    await expect
      .poll(() => corvane.evaluate<number[]>("return [window.innerWidth, window.innerHeight]"))
      .toEqual([width, height]);
    corvane.desktop.run("import", "-window", id, name(width));
  }
}

test("in Portuguese the window writes dates, decimals, counts and an unnamed track as Brazil does", async ({
  corvane,
}, info) => {
  test.setTimeout(120_000);
  execFileSync(devtools, ["seed", "--data-dir", corvane.dataDir, "--sessions", "1", "--laps", "1"]);
  await corvane.prepare({ language: "pt-BR", technical: true }).launch();
  await corvane.evaluate(`document.querySelector(".splash")?.click();`);

  await open(corvane, "sessions");
  const from = await fieldLabelled(corvane, "De");
  await from.sendKeys("30/12/2026", Key.TAB);
  await expect.poll(() => from.getAttribute("value")).toBe("30/12/2026");
  expect(await (await fieldLabelled(corvane, "Até")).getAttribute("placeholder")).toBe(
    "dd/mm/aaaa",
  );
  await shootAtEverySize(corvane, (width) => info.outputPath(`sessions-dates-pt-BR-${width}.png`));

  await corvane.evaluate(`document.querySelector("button.session-open").click();`);
  await expect.poll(() => corvane.text(), { timeout: 20_000 }).toContain("1 válida de 1");
  await corvane.evaluate(
    `[...document.querySelectorAll(".tile")].find((tile) => tile.textContent.includes("válida de"))
       .scrollIntoView({ block: "center" });`,
  );
  await shootAtEverySize(corvane, (width) => info.outputPath(`report-counts-pt-BR-${width}.png`));

  await open(corvane, "tools");
  const perLap = await fieldLabelled(corvane, "Combustível por volta (L)");
  await perLap.clear();
  await perLap.sendKeys("3,1", Key.TAB);
  await expect.poll(() => perLap.getAttribute("value")).toBe("3,1");
  await corvane.driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", perLap);
  await shootAtEverySize(corvane, (width) => info.outputPath(`tools-decimals-pt-BR-${width}.png`));

  await open(corvane, "inspector");
  const search = await corvane.driver.wait(
    until.elementLocated(By.css('input[placeholder^="Filtrar"]')),
    10_000,
  );
  await search.sendKeys("track");
  await expect
    .poll(() =>
      corvane.evaluate(
        `return [...document.querySelectorAll("tr")]
           .find((row) => row.textContent.includes("session.trackName"))?.textContent ?? ""`,
      ),
    )
    .toContain("Pista não identificada");
  await shootAtEverySize(corvane, (width) => info.outputPath(`inspector-pt-BR-${width}.png`));
});
