import { expect, test } from "../fixtures";

/** Addresses that stay on this computer. */
const LOCAL = /^(?:https?|wss?):\/\/127\.0\.0\.1[:/]|^(?:data|blob):/;

for (const [language, sentence] of [
  ["en", "This build has no online service"],
  ["pt-BR", "Esta versão não tem serviço online"],
] as const) {
  test.describe(language, () => {
    test.use({ settings: { language } });

    test(`a build without an online service says so and sends nothing (${language})`, async ({
      corvane,
      page,
    }, testInfo) => {
      const outside: string[] = [];
      page.on("request", (request) => !LOCAL.test(request.url()) && outside.push(request.url()));
      await corvane.open("online");
      const card = page.locator(".online-sign-in");
      await expect(card).toContainText(sentence);
      await expect(card.locator("input")).toHaveCount(2);
      for (const input of await card.locator("input").all()) {
        await expect(input).toBeDisabled();
      }
      await expect(card.getByRole("button")).toBeDisabled();
      await page.screenshot({ path: testInfo.outputPath(`online-${language}.png`) });
      await corvane.goTo("tracks");
      await corvane.goTo("online");
      await expect(card).toBeVisible();
      expect(outside).toEqual([]);
    });
  });
}
