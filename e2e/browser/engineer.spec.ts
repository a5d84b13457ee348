import { DevBridge } from "../fixtures/DevBridge";
import { expect, RETURNING_USER, test } from "../fixtures";
import { freeUdpPort } from "../fixtures/udp";

/** A second Corvane, on a data folder of its own, for the engineer. */
async function engineersApp(language: string) {
  const bridge = new DevBridge({ receive: await freeUdpPort(), send: await freeUdpPort() });
  bridge.writeJson("settings.json", { ...RETURNING_USER, language, remote: { name: "Eva" } });
  return bridge;
}

for (const language of ["en", "pt-BR"]) {
  test.describe(`the engineer link (${language})`, () => {
    test.use({ settings: { language, remote: { name: "Ana" } } });

    test("follows a driver on demo from a second app, and sends them to the box", async ({
      corvane,
      bridge,
      page,
      context,
    }, testInfo) => {
      await bridge.seed({ sessions: 2, laps: 2 });
      const english = language === "en";
      await corvane.open("engineer");
      await corvane.request("engine_command", { cmd: { type: "startDemo", game: "gt7" } });
      await page
        .getByRole("button", { name: english ? "Share my session" : "Compartilhar minha sessão" })
        .click();
      const code = page.locator("textarea.engineer-code[readonly]");
      await expect(code).toHaveValue(/.{20,}/);
      await page.screenshot({ path: testInfo.outputPath(`driver-sharing-${language}.png`) });

      const other = await engineersApp(language);
      const desk = await context.newPage();
      try {
        const port = await other.port();
        const origin = process.env.CORVANE_PAGE_ORIGIN ?? `http://127.0.0.1:${port}`;
        await desk.goto(`${origin}/?devbridge=${port}`);
        await desk.locator(".splash").waitFor({ state: "detached" });
        await desk.locator('[data-page="engineer"]').dispatchEvent("click");
        await desk
          .getByLabel(english ? "Driver's code" : "Código do piloto")
          .fill(await code.inputValue());
        await desk
          .getByRole("button", { name: english ? "Connect to the driver" : "Conectar ao piloto" })
          .click();
        await expect(desk.getByTestId("desk-link-state")).toContainText(
          english ? "Live." : "Ao vivo.",
          {
            timeout: 20_000,
          },
        );
        await expect(
          desk.getByRole("heading", { name: english ? "Following Ana" : "Acompanhando Ana" }),
        ).toBeVisible();
        await expect(desk.getByTestId("remote-pill")).toHaveText(
          english ? "Following Ana" : "Acompanhando Ana",
        );
        await expect(page.getByTestId("remote-pill")).toHaveText(
          english ? "Sharing · 1 eng." : "Compartilhando · 1 eng.",
        );
        await expect(desk.getByTestId("desk-screens").getByRole("button")).toHaveCount(4);
        // The desk studies the driver's newest stored session, at its braking zones.
        await expect(desk.getByTestId("desk-study-line")).toHaveText(/^\d:\d\d\.\d{3} · /, {
          timeout: 20_000,
        });
        await expect(desk.locator(".corner-chip").first()).toBeVisible();
        await expect(page.locator(".engineer-list li")).toContainText("Eva");
        await desk.getByRole("button", { name: "BOX BOX" }).click();
        await expect(desk.getByText(english ? "Message sent." : "Mensagem enviada.")).toBeVisible();
        await desk
          .getByText(
            english
              ? "Update automatically from this paired collector"
              : "Atualizar automaticamente a partir deste coletor pareado",
          )
          .click();
        await expect(desk.getByTestId("library-sync-status")).toHaveText(
          english
            ? "Updated 2 session copies on this device."
            : "2 cópias de sessão atualizadas neste aparelho.",
          { timeout: 20_000 },
        );
        await desk.screenshot({
          path: testInfo.outputPath(`engineer-desk-${language}.png`),
          fullPage: true,
        });
        await page.screenshot({
          path: testInfo.outputPath(`driver-with-engineer-${language}.png`),
        });

        await desk
          .getByRole("button", { name: english ? "Disconnect" : "Desconectar" })
          .first()
          .click();
        await expect(
          desk.getByRole("button", {
            name: english ? "Share my session" : "Compartilhar minha sessão",
          }),
        ).toBeVisible();
        await expect(page.locator(".engineer-list li")).toHaveCount(0);
      } finally {
        // Before its app goes: a page still fetching the routes it preloads would fail to.
        await desk.close();
        await other.dispose();
      }
    });
  });
}
