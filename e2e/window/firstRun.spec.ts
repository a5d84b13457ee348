import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until } from "selenium-webdriver";
import { expect, test, type CorvaneWindow } from "./fixture";

/** Presses the button with this text, once it is there and nothing lies over it. */
async function press({ driver }: CorvaneWindow, text: RegExp): Promise<void> {
  await expect
    .poll(async () => {
      for (const button of await driver.findElements(By.css("button"))) {
        if (text.test(await button.getText()) && (await button.isEnabled())) {
          await button.click();
          return true;
        }
      }
      return false;
    })
    .toBe(true);
}

/** The stored settings, or nothing until their first save has landed. */
function stored(corvane: CorvaneWindow): unknown {
  const file = join(corvane.dataDir, "settings.json");
  return existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : null;
}

test("a first run in the real window is walked once and remembered", async ({ corvane }) => {
  await corvane.launch();
  const { driver } = corvane;
  // Asked in the page: a node that leaves while the driver makes a handle for it is "stale".
  const gone = (selector: string) => () =>
    corvane.evaluate<boolean>("return document.querySelector(args[0]) === null", selector);
  await driver.wait(gone(".splash"));

  await press(corvane, /^(Connect game|Conectar jogo)$/);
  await driver.wait(until.elementLocated(By.css(".modal input[type=checkbox]"))).click();
  await press(corvane, /^(Let's go|Acelerar)$/);
  for (let step = 1; step <= 3; step++) {
    await press(corvane, /^(Continue|Continuar)$/);
  }
  const counter = await driver.wait(until.elementLocated(By.css(".tour-count")));
  await expect.poll(() => counter.getText()).toBe("1/12");
  for (let step = 1; step <= 12; step++) {
    await driver.actions().sendKeys(Key.ARROW_RIGHT).perform();
  }
  await driver.wait(gone(".tour-count"));
  // Settings are saved a moment after the last change, later still on a busy machine.
  await expect
    .poll(() => stored(corvane), { timeout: 15_000 })
    .toMatchObject({ termsAccepted: 2, wizardDone: true, tourDone: 1 });
});
