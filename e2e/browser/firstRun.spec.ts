import { expect, test } from "../fixtures";

test.use({ settings: null });

test("a first run walks from the splash to the end of the tour, once", async ({
  corvane,
  page,
  bridge,
}) => {
  const loaded = Date.now();
  await corvane.load();
  // Left alone, it stays until it is assembled; a click would send it away early.
  await page.locator(".splash").waitFor({ state: "detached" });
  expect(Date.now() - loaded).toBeGreaterThanOrEqual(1650);

  await page.getByRole("button", { name: "Connect game" }).click();
  const terms = page.getByRole("dialog", { name: "Welcome to the grid!" });
  await page.keyboard.press("Escape");
  await expect(terms).toBeVisible();
  const accept = terms.getByRole("button", { name: "Let's go" });
  await expect(accept).toBeDisabled();
  await terms.getByRole("checkbox").check();
  await accept.click();

  const wizard = page.getByRole("dialog", { name: "Connect your game" });
  await wizard.getByRole("button", { name: "Continue" }).click();
  await expect(wizard.getByText("Game and connection")).toBeVisible();
  await wizard.getByRole("button", { name: "Continue" }).click();
  await expect(wizard.getByText("No telemetry received yet")).toBeVisible();
  await wizard.getByRole("button", { name: "Continue" }).click();
  await expect(wizard).toBeHidden();

  const count = page.locator(".tour-count");
  for (let step = 1; step <= 12; step++) {
    await expect(count).toHaveText(`${step}/12`);
    await page.keyboard.press("ArrowRight");
  }
  await expect(count).toBeHidden();
  await expect
    .poll(() => bridge.readJson("settings.json"))
    .toMatchObject({ termsAccepted: 2, wizardDone: true, tourDone: 1 });

  await page.reload();
  await page.locator(".app").waitFor();
  await page.locator(".splash").click();
  await page.locator(".splash").waitFor({ state: "detached" });
  await expect(page.locator(".welcome, .modal, .tour-count")).toHaveCount(0);
});
