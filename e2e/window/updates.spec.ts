import { expect, test } from "./fixture";

// The program of the tests names no update server, whether or not it runs from an AppImage.
for (const [language, about, sentence] of [
  ["en", "About", "This build has no update service."],
  ["pt-BR", "Sobre", "Esta versão não tem serviço de atualização."],
] as const) {
  test(`a build without an update service says so in the settings (${language})`, async ({
    corvane,
  }, testInfo) => {
    corvane.prepare({ language });
    corvane.desktop.env.APPIMAGE = "/nowhere/Corvane.AppImage";
    await corvane.launch();
    const status = await corvane.request<Record<string, unknown>>("updater_status");
    expect(status).toMatchObject({ phase: "unsupported", unsupportedReason: "development" });
    expect(await corvane.request("updater_check")).toEqual({
      failure: "Automatic updates are unavailable for this build",
    });

    const { driver } = corvane;
    // The dashboard hides the navigation, so the button is pressed from the page.
    await expect
      .poll(async () => {
        await driver.executeScript(
          `document.querySelector(".splash")?.click();
           document.querySelector('[data-page="settings"]')?.click();
           [...document.querySelectorAll(".settings-index nav button")]
             .find((button) => button.textContent === arguments[0])
             ?.click();`,
          about,
        );
        return corvane.text();
      })
      .toContain(sentence);
    // The section scrolls into view smoothly; the picture waits until it is there.
    await expect
      .poll(() =>
        driver.executeScript(
          `const { top, bottom } = document
             .querySelector('[data-section="about"]')
             .getBoundingClientRect();
           return top >= 0 && bottom <= innerHeight;`,
        ),
      )
      .toBe(true);
    corvane.desktop.run(
      "import",
      "-window",
      "root",
      testInfo.outputPath(`updates-${language}.png`),
    );
    expect(await corvane.text()).not.toContain("Check for updates");
  });
}
