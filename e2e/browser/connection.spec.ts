import { expect, test } from "../fixtures";
import { bindLoopback, freeUdpPort } from "../fixtures/udp";

test("the demo starts and stops from the connection panel", async ({ corvane, page }) => {
  await corvane.open("settings");
  const panel = page.locator('[data-section="connection"]');
  await panel.getByRole("button", { name: "Start demo" }).click();
  await expect(panel.getByText("Showing DEMO data.", { exact: false })).toBeVisible();
  await expect(page.locator(".topbar")).toContainText("DEMO DATA");
  await panel.getByRole("button", { name: "Stop demo" }).click();
  await expect(panel.getByRole("button", { name: "Start demo" })).toBeVisible();
});

test("a console on loopback connects, is lost and comes back", async ({
  corvane,
  page,
  playStation,
}) => {
  await corvane.open("settings");
  const panel = page.locator('[data-section="connection"]');
  await panel.getByLabel("PlayStation IP").fill(playStation.address);
  playStation.playing = true;
  await panel.getByRole("button", { name: "Connect", exact: true }).click();
  await expect(panel.getByText("Receiving GT7 telemetry.")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByText("Connected to GT7")).toBeVisible();

  playStation.playing = false;
  await expect(panel.getByText("Telemetry stopped. Reconnecting automatically…")).toBeVisible({
    timeout: 20_000,
  });
  await expect(page.getByText("GT7 telemetry lost — reconnecting")).toBeVisible();

  playStation.playing = true;
  await expect(panel.getByText("Receiving GT7 telemetry.")).toBeVisible({ timeout: 20_000 });
  await expect(panel.getByRole("button", { name: "Disconnect" })).toBeVisible();
});

/** What a game set to a format of another year sends: right length for that year, wrong layout. */
const OTHER_FORMATS = {
  // The motion packet of F1 24: its header says 2024.
  f1: () => Buffer.concat([Buffer.from([0xe8, 0x07, 24, 1, 0, 1, 0]), Buffer.alloc(1342)]),
  // Forza Motorsport set to "Sled".
  forza: () => Buffer.alloc(232, 1),
};

const WORDS = {
  en: {
    port: "UDP port",
    connect: "Connect",
    waiting: "Waiting for",
    unread: "Unread",
    packets: "Packets received",
  },
  "pt-BR": {
    port: "Porta UDP",
    connect: "Conectar",
    waiting: "Aguardando",
    unread: "Não lidos",
    packets: "Pacotes recebidos",
  },
};

for (const [game, language, message] of [
  ["f1", "en", /In F1 25, set Telemetry Settings → UDP Format to 2025\.$/],
  ["forza", "pt-BR", /No Forza, ajuste o formato do pacote do Data Out para “Car Dash”\.$/],
] as const) {
  test.describe(() => {
    test.use({ settings: { language } });
    test(`${game} sending another format is told so in ${language}, and still awaited`, async ({
      corvane,
      page,
    }) => {
      const words = WORDS[language];
      await corvane.open("settings");
      const panel = page.locator('[data-section="connection"]');
      await panel.locator("select").first().selectOption(game);
      const port = await freeUdpPort();
      await panel.getByLabel(words.port).fill(String(port));
      await panel.getByRole("button", { name: words.connect, exact: true }).click();
      await expect(panel.locator(".conn-status .badge")).toContainText(words.waiting);

      const socket = await bindLoopback();
      const datagram = OTHER_FORMATS[game]();
      const sending = setInterval(() => socket.send(datagram, port, "127.0.0.1"), 20);
      try {
        await expect(panel.locator(".conn-status [role=status]")).toHaveText(message);
        await expect(panel.locator(".conn-status .badge")).toContainText(words.waiting);
        await panel.locator(".more-toggle").click();
        const value = (label: string) => panel.locator("dt", { hasText: label }).locator("+ dd");
        await expect
          .poll(async () => Number((await value(words.unread).textContent())?.replace(/\D/g, "")))
          .toBeGreaterThan(10);
        await expect(value(words.packets)).toHaveText("0");
      } finally {
        clearInterval(sending);
        socket.close();
      }
    });
  });
}

test("detection that hears only another format names each game's setting", async ({
  corvane,
  page,
}) => {
  await corvane.open("settings");
  const panel = page.locator('[data-section="connection"]');
  await panel.locator("select").first().selectOption("f1");
  // A connect stores the port that detection then listens on.
  const port = await freeUdpPort();
  await panel.getByLabel("UDP port").fill(String(port));
  await panel.getByRole("button", { name: "Connect", exact: true }).click();
  await panel.getByRole("button", { name: "Disconnect" }).click();
  await panel.getByRole("button", { name: "Detect game" }).click();
  await expect(panel.locator(".conn-status .badge")).toContainText("Detecting game");

  const socket = await bindLoopback();
  const sending = setInterval(() => socket.send(OTHER_FORMATS.f1(), port, "127.0.0.1"), 20);
  try {
    await expect(panel.locator(".conn-status [role=status]")).toHaveText(
      /not read\. In F1 25, .*2025; in Forza, .*“Car Dash”; in Automobilista 2, .*Project CARS 2\.$/,
    );
    await expect(panel.locator(".conn-status .badge")).toContainText("Detecting game");
  } finally {
    clearInterval(sending);
    socket.close();
  }
});
