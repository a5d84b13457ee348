import { Key } from "selenium-webdriver";
import { expect, test, type CorvaneWindow } from "./fixture";

/** Scrolls the settings page so that a section begins `offset` pixels below the page's top edge. */
const placeSection = (corvane: CorvaneWindow, section: string, offset: number) =>
  corvane.evaluate(
    `const [section, offset] = args;
     const page = document.querySelector(".settings-page");
     const card = document.querySelector('[data-section="' + section + '"]');
     page.scrollTop += card.getBoundingClientRect().top - page.getBoundingClientRect().top - offset;`,
    section,
    offset,
  );

const marked = (corvane: CorvaneWindow) =>
  corvane.evaluate<string | undefined>(
    `return document.querySelector('.settings-index [aria-current="true"]')?.textContent`,
  );

/**
 * The web view measures an observer's root without its padding, a browser with it: the index
 * must mark the same section in both, the one whose header heads what the page shows.
 */
test("the settings index marks the section at the top of the page", async ({ corvane }) => {
  await corvane.prepare().launch();
  await expect(() =>
    corvane.evaluate(`document.querySelector('[data-page="settings"]').click();`),
  ).toPass();
  await expect.poll(() => marked(corvane)).toBe("Connection");
  for (const [section, offset, expected] of [
    // A closed header whole on screen, right under the top bar, is what is read...
    ["display", 0, "Display"],
    ["display", 10, "Display"],
    ["dashboard", 2, "Dashboard"],
    // ...and the last pixels of one, above the room a section keeps over it, are not.
    ["display", -34, "Dashboard"],
  ] as const) {
    await placeSection(corvane, section, offset);
    await expect
      .poll(() => marked(corvane), { message: `${section} at ${offset} px` })
      .toBe(expected);
  }
});

// The web view scrolls to the focus frames after Tab has moved it, where a browser does at once.
test("Tab from the index's last entry to the top of the page hands the mark on", async ({
  corvane,
}) => {
  await corvane.prepare().launch();
  await expect(() =>
    corvane.evaluate(`document.querySelector('[data-page="settings"]').click();`),
  ).toPass();
  const chosen = () =>
    corvane.evaluate<boolean>(
      `const about = [...document.querySelectorAll(".settings-index nav button")]
         .find((entry) => entry.textContent === "About");
       about?.focus();
       about?.click();
       return about !== undefined;`,
    );
  await expect.poll(chosen).toBe(true);
  await expect.poll(() => marked(corvane)).toBe("About");
  await corvane.driver.actions().sendKeys(Key.TAB).perform();
  await expect
    .poll(() =>
      corvane.evaluate(`return document.activeElement.closest("[data-section]")?.dataset.section`),
    )
    .toBe("connection");
  await expect.poll(() => marked(corvane)).toBe("Connection");
});
