import type { Locator, Page } from "@playwright/test";
import { expect, test } from "../fixtures";

const cells = (rows: Locator, column: number) =>
  rows.evaluateAll(
    (found, at) => found.map((row) => row.querySelectorAll("td")[at]?.textContent ?? ""),
    column,
  );

async function fill(scope: Page | Locator, label: string, text: string) {
  const field = scope.getByLabel(label, { exact: true }).first();
  await field.fill(text);
  await field.blur();
}

test("the calculators plan the fuel, the base setup and the pit stops", async ({
  corvane,
  page,
}) => {
  await corvane.open("tools");
  const fuel = page.locator(".card", { has: page.getByRole("heading", { name: "Fuel" }) });
  await expect(fuel.locator(".tools-start-with strong")).toHaveText("52.5 L");
  await fill(fuel, "Laps", "60");
  await fill(fuel, "Tank (L; 0 = no limit)", "50");
  await expect(fuel.getByText("Pit stops: 3")).toBeVisible();
  expect(await cells(fuel.locator("tbody tr"), 2)).toEqual([
    "40.0 L (start)",
    "+37.5 L",
    "+37.5 L",
    "+37.5 L",
  ]);
  await fuel.getByRole("radio", { name: "Time" }).click();
  await expect(fuel.getByText(/^21 laps/)).toBeVisible();

  const setup = page.locator(".card", { has: page.getByText("Front natural frequency") });
  const sheet = setup.locator("tbody tr");
  await expect(sheet).toHaveCount(16);
  expect((await cells(sheet, 1)).slice(0, 2)).toEqual(["2.62 Hz", "2.71 Hz"]);
  expect((await cells(sheet, 1)).slice(6, 8)).toEqual(["6", "5"]);
  await setup.getByLabel("Drivetrain").selectOption("AWD");
  await expect(sheet).toHaveCount(20);

  const planner = page.locator(".card", { has: page.getByText("Race strategy") });
  await planner.getByLabel("Base lap time").fill("1:30.000");
  await fill(planner, "Fuel per lap (L)", "2.5");
  await fill(planner, "Tank capacity (L)", "100");
  await fill(planner, "Added time per lap of tyre age (s)", "0.5");
  const scenarios = page.getByRole("table", { name: "Scenario comparison" }).locator("tbody tr");
  await expect.poll(() => cells(scenarios, 2)).toEqual(["31:35.000", "31:10.000", "31:18.500"]);
  await expect(scenarios.nth(1)).toContainText("Lowest model time");
  await expect(page.getByRole("button", { name: "View 1-stop plan" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
});

test("a typed comma is stored as a decimal point, and a deleted setup stays on its session", async ({
  corvane,
  page,
  bridge,
}) => {
  const [sessionId] = await bridge.seed({ sessions: 1, laps: 3 });
  page.on("dialog", (dialog) => void dialog.accept());
  await corvane.open("tools");
  await page.getByRole("radio", { name: "Setup library" }).click();
  await page.getByLabel("Source session / car").selectOption(sessionId!);
  await page.getByLabel("Name", { exact: true }).fill("Wet race");
  await page.getByLabel("Parameter 1", { exact: true }).fill("gt7.camberFront");
  await page.getByLabel("Value 1", { exact: true }).fill("1,5");
  await page.getByRole("button", { name: "Save setup" }).click();
  const card = page.locator(".setup-card", { hasText: "Wet race" });
  await expect(card.getByRole("row", { name: /Front camber \(negative\) 1.5/ })).toBeVisible();

  type Setup = { id: string; parameters: { value: number }[] };
  const [saved] = await corvane.request<Setup[]>("setup_library");
  expect(saved?.parameters.map((parameter) => parameter.value)).toEqual([1.5]);
  await corvane.request("setup_assign", { sessionId, setupId: saved!.id });
  await card.getByRole("button", { name: "Delete setup" }).click();
  await expect(card).toHaveCount(0);
  expect(await corvane.request("setup_library")).toEqual([]);
  const kept = await corvane.request<{ setup: Setup }>("session_setup", { sessionId });
  expect(kept.setup.parameters.map((parameter) => parameter.value)).toEqual([1.5]);
});

test("two GT7 sessions have no eligible laps until unknown pit coverage is allowed", async ({
  corvane,
  page,
  bridge,
}) => {
  const sessions = await bridge.seed({ sessions: 2, laps: 4 });
  await corvane.open("tools");
  for (const [index, sessionId] of sessions.entries()) {
    const setup = await corvane.request<{ id: string }>("setup_save", {
      sessionId,
      name: `Setup ${index + 1}`,
      notes: "",
      trackSpecific: false,
      parameters: [{ key: "gt7.arbFront", value: 5 + index, unit: "" }],
    });
    await corvane.request("setup_assign", { sessionId, setupId: setup.id });
  }
  await page.getByRole("radio", { name: "Setup A/B comparison" }).click();
  await page.getByLabel("Session A").selectOption(sessions[0]!);
  await page.getByLabel("Session B").selectOption(sessions[1]!);
  const eligible = page.locator(".compare-side").getByText(/inspected laps eligible/);
  await expect(eligible).toHaveText([/^0 of \d+ /, /^0 of \d+ /]);
  await expect(page.getByRole("row", { name: /Front anti-roll bar 5 6 \+1/ })).toBeVisible();
  await page.getByLabel("Include laps with unknown pit coverage").check();
  await expect(eligible.first()).toHaveText(/^[1-9]\d* of \d+ /);
  await expect(page.getByRole("img", { name: "Eligible lap times" })).toBeVisible();
});

for (const [language, heading, labels] of [
  ["en", "Race strategy", ["Base lap time", "Fuel per lap (L)", "Tank capacity (L)"]],
  [
    "pt-BR",
    "Estratégia de corrida",
    ["Tempo de volta base", "Combustível por volta (L)", "Capacidade do tanque (L)"],
  ],
] as const) {
  test.describe(`at 1280 × 800 (${language})`, () => {
    test.use({ viewport: { width: 1280, height: 800 }, settings: { language } });

    test("the planner's tables fit the column beside the setup card", async ({ corvane, page }) => {
      await corvane.open("tools");
      const planner = page.locator(".card", { has: page.getByText(heading, { exact: true }) });
      const [lapTime, perLap, tank] = labels;
      await fill(planner, lapTime, "1:30.000");
      await fill(planner, perLap, "2.5");
      await fill(planner, tank, "50");
      const tables = page.locator(".strategy-table");
      await expect(tables).toHaveCount(2);
      const overflow = await tables.evaluateAll((found) =>
        found.map((table) => {
          const scroller = table.closest(".table-scroll")!;
          return scroller.scrollWidth - scroller.clientWidth;
        }),
      );
      expect(overflow).toEqual([0, 0]);
      const sideways = await page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
      expect(sideways).toBe(0);
    });
  });
}
