import { execFile } from "node:child_process";
import { existsSync, readdirSync, readFileSync, renameSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { Key } from "selenium-webdriver";
import { expect, test, type CorvaneWindow } from "./fixture";

/** Three laps of Spa as GT7 sent them; never part of the repository. */
const SPA = join(
  import.meta.dirname,
  "../../../shared/games/captures/gt7-c-spa-3laps-derived.udp.gz",
);
const DEVTOOLS = join(import.meta.dirname, "../../build/bin/corvane-devtools");
/** Where the program listens for GT7's packets. */
const GT7_RECEIVE_PORT = 33740;

/**
 * Clicks the first visible, enabled control of `scope` whose text or accessible label matches.
 * Polls, as a driver waits for a button that is still on its way.
 */
async function press(corvane: CorvaneWindow, text: RegExp, scope = "body"): Promise<void> {
  const pressed = () =>
    corvane.evaluate<boolean>(
      `const [source, flags, scope] = args;
       const wanted = new RegExp(source, flags);
       const controls = document.querySelectorAll(
         scope + " button, " + scope + " [role=radio], " + scope + " [role=tab]");
       const control = [...controls].find((candidate) =>
         !candidate.disabled && candidate.getClientRects().length > 0 &&
         (wanted.test(candidate.textContent.trim()) ||
          wanted.test(candidate.getAttribute("aria-label") ?? "")));
       if (!control) return false;
       control.click();
       return true;`,
      text.source,
      text.flags,
      scope,
    );
  await expect.poll(pressed, { message: `a control named ${text}` }).toBe(true);
}

/** Sets the field labelled `label` as typing would, so that the page's own handlers see it. */
async function fill(corvane: CorvaneWindow, label: string, value: string): Promise<void> {
  const filled = () =>
    corvane.evaluate<boolean>(
      `const [label, value] = args;
       const names = (field) => [
         field.getAttribute("aria-label"),
         ...(field.getAttribute("aria-labelledby") ?? "").split(" ")
           .map((id) => document.getElementById(id)?.textContent),
         ...[...(field.labels ?? [])].map((element) => element.textContent),
       ];
       const field = [...document.querySelectorAll("input, select")].find((candidate) =>
         candidate.getClientRects().length > 0 &&
         names(candidate).some((name) => name?.trim().startsWith(label)));
       if (!field) return false;
       const prototype = field instanceof HTMLSelectElement
         ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
       Object.getOwnPropertyDescriptor(prototype, "value").set.call(field, value);
       field.dispatchEvent(new Event(field instanceof HTMLSelectElement ? "change" : "input",
         { bubbles: true }));
       return true;`,
      label,
      value,
    );
  await expect.poll(filled, { message: `a field labelled ${label}` }).toBe(true);
}

/** Chooses the first option whose text matches, in the select that `selector` finds first. */
async function pick(corvane: CorvaneWindow, selector: string, option: RegExp) {
  const picked = () =>
    corvane.evaluate<boolean>(
      `const [selector, source, flags] = args;
       const wanted = new RegExp(source, flags);
       const select = document.querySelector(selector);
       const choice = [...(select?.options ?? [])].find((candidate) => wanted.test(candidate.text));
       if (!choice) return false;
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value")
         .set.call(select, choice.value);
       select.dispatchEvent(new Event("change", { bubbles: true }));
       return true;`,
      selector,
      option.source,
      option.flags,
    );
  await expect.poll(picked, { message: `${option} in ${selector}` }).toBe(true);
}

/** The select of `field` in the lap picker `group`. */
const inPicker = (group: string, field: string) =>
  `[role=group][aria-label="${group}"] select[aria-label="${field}"]`;

/** Starts the program and waits, as a driver does, until its splash has made way. */
async function start(corvane: CorvaneWindow): Promise<void> {
  await corvane.launch();
  await expect
    .poll(() => corvane.evaluate("return document.querySelector('.splash') === null"))
    .toBe(true);
}

async function openPage(corvane: CorvaneWindow, page: string): Promise<void> {
  await expect(() =>
    corvane.evaluate(`document.querySelector('[data-page="${page}"]').click();`),
  ).toPass();
}

const shows = (corvane: CorvaneWindow, text: string | RegExp, timeout = 15_000) =>
  expect.poll(() => corvane.text(), { timeout }).toMatch(text);

test("a newcomer's evening, from the first run to a backup restored on a new computer", async ({
  corvane,
}, info) => {
  test.setTimeout(300_000);
  const { desktop } = corvane;
  let shot = 0;
  const screenshot = (name: string) =>
    desktop.run("import", "-window", "root", info.outputPath(`${++shot}-${name}.png`));
  const withSpa = existsSync(SPA);
  const missing = `no capture at ${SPA}`;
  if (!withSpa) {
    // Said aloud, beside the runner's own lines: the steps that need the capture are skipped.
    process.stderr.write(`Skipping the live laps, the comparison and the replay: ${missing}\n`);
  }

  await start(corvane);
  await press(corvane, /^Connect game$/);
  screenshot("terms");
  await corvane.evaluate(`document.querySelector(".modal input[type=checkbox]").click();`);
  await press(corvane, /^Let's go$/);
  for (let step = 1; step <= 3; step++) {
    screenshot(`wizard-${step}`);
    await press(corvane, /^Continue$/);
  }
  await shows(corvane, /1\/12/);
  screenshot("tour");
  for (let step = 1; step <= 12; step++) {
    await corvane.driver.actions().sendKeys(Key.ARROW_RIGHT).perform();
  }
  await expect
    .poll(() => corvane.evaluate("return document.querySelector('.tour-count') === null"))
    .toBe(true);

  await test.step("the demo, in Portuguese and in English", async () => {
    await openPage(corvane, "settings");
    await press(corvane, /^Start demo$/, '[data-section="connection"]');
    await press(corvane, /^Display$/, '[data-section="display"]');
    await fill(corvane, "Language", "pt-BR");
    await shows(corvane, "Parar demo");
    screenshot("settings-pt");
    await openPage(corvane, "dashboard");
    await shows(corvane, /VOLTA ATUAL[\s\S]*DADOS DE DEMO/);
    screenshot("demo-pt");
    await openPage(corvane, "settings");
    await fill(corvane, "Idioma", "en");
    await press(corvane, /^Stop demo$/, '[data-section="connection"]');
  });

  await test.step("Spa live, recorded", async (step) => {
    step.skip(!withSpa, missing);
    await fill(corvane, "PlayStation IP", "127.0.0.1");
    await press(corvane, /^Connect$/, '[data-section="connection"]');
    const send = promisify(execFile)(DEVTOOLS, [
      "send",
      SPA,
      "--port",
      String(GT7_RECEIVE_PORT),
      "--speed",
      "10",
    ]);
    await openPage(corvane, "sessions");
    await press(corvane, /^Record$/);
    await shows(corvane, "Stop recording");
    await openPage(corvane, "dashboard");
    await new Promise((resolve) => setTimeout(resolve, 3000));
    screenshot("spa-live");
    await send;
    await openPage(corvane, "sessions");
    await press(corvane, /^Stop recording$/);
    await openPage(corvane, "settings");
    await press(corvane, /^Disconnect$/, '[data-section="connection"]');
    await openPage(corvane, "sessions");
    await shows(corvane, /Spa/);
    screenshot("sessions");
  });

  await test.step("a dashboard edited", async () => {
    const before = await corvane.request<string | null>("load_document", { game: "gt7" });
    await openPage(corvane, "editor");
    await press(corvane, /^Colours$/);
    await press(corvane, /Day \(light\)/);
    screenshot("editor");
    await expect
      .poll(() => corvane.request("load_document", { game: "gt7" }), { timeout: 15_000 })
      .not.toEqual(before);
  });

  await test.step("laps compared and exported", async (step) => {
    step.skip(!withSpa, missing);
    await openPage(corvane, "analysis");
    await press(corvane, /^Compare laps$/);
    await pick(corvane, inPicker("B", "Session"), /Spa/);
    // B's lap list arrives after its session, and starts on the session's best lap.
    const chosenB = () =>
      corvane.evaluate<string>(
        `const select = document.querySelector('[role=group][aria-label="B"] select[aria-label="Lap"]');
         return select?.selectedOptions[0]?.text ?? "";`,
      );
    await expect(async () => {
      await pick(corvane, inPicker("B", "Lap"), /^lap 1 ·/);
      expect(await chosenB()).toMatch(/^lap 1 ·/);
    }).toPass();
    await expect.poll(() => corvane.text()).toMatch(/0:00\.000 \/ \d:\d\d\.\d{3}/);
    expect(await corvane.text()).not.toContain("Same time");
    await new Promise((resolve) => setTimeout(resolve, 2000));
    screenshot("compare");
    await openPage(corvane, "sessions");
    // The list may load again as the session closes, folding the row that was opened.
    const opened = () =>
      corvane.evaluate<boolean>(
        `if (document.querySelector(".opened-session")) return true;
         document.querySelector(".session-open")?.click();
         return false;`,
      );
    await expect.poll(opened).toBe(true);
    await press(corvane, /^Export laps \(CSV\)$/);
    const csv = join(corvane.home, "spa.csv");
    await desktop.answerFileDialog("CSV", csv);
    await shows(corvane, /Saved: spa\.csv/);
    expect(readFileSync(csv, "utf8").split("\n").length).toBeGreaterThan(100);
    screenshot("exported");
  });

  await test.step("the recording replayed", async (step) => {
    step.skip(!withSpa, missing);
    await press(corvane, /^Replay$/);
    // The replay takes the driver to the dashboard, marked as a replay.
    await shows(corvane, "REPLAY");
    await new Promise((resolve) => setTimeout(resolve, 2000));
    screenshot("replay");
    const coveredControls = () =>
      corvane.evaluate<number>(
        `const bar = document.querySelector(".replay-bar").getBoundingClientRect();
         return [...document.querySelectorAll(".toast")]
           .map((toast) => toast.getBoundingClientRect())
           .filter((toast) => toast.bottom > bar.top && toast.left < bar.right).length;`,
      );
    expect(await corvane.evaluate("return document.querySelectorAll('.toast').length")).not.toBe(0);
    // The bar shows while the pointer moves over the screen, and the notices rise above it.
    desktop.run("xdotool", "mousemove", "700", "400", "mousemove", "720", "420");
    await expect.poll(coveredControls).toBe(0);
    await press(corvane, /^Pause$/);
    await press(corvane, /^Play$/);
    // The connection panel, where the driver started it all, ends the replay too.
    await openPage(corvane, "settings");
    await press(corvane, /^Stop replay$/, '[data-section="connection"]');
    await shows(corvane, "Start demo");
    expect(await corvane.text()).not.toContain("REPLAY");
  });

  await test.step("a long session name, in a lap slot of Multiple laps", async (step) => {
    step.skip(!withSpa, missing);
    await openPage(corvane, "analysis");
    await press(corvane, /^Multiple laps$/);
    // "You · Corvette CX.R Vision Gran Turismo Concept · Circuit de Spa-Francorchamps · …" is
    // longer than a slot's picker at the window's first size; B's slot is the one at the right.
    // A slot's first select is its session.
    for (const [at, slot] of ["A", "B"].entries()) {
      await pick(corvane, `.multilap-slots > :nth-child(${at + 1}) select`, /Spa/);
      await shows(corvane, `Lap ${slot}`);
    }
    screenshot("multilap-long-session");
    // The picker cuts its text; the page must not scroll sideways to show what was cut.
    const sideways = await corvane.evaluate<number>(
      `const page = document.querySelector(".analysis-page");
       return page.scrollWidth - page.clientWidth;`,
    );
    expect(sideways).toBe(0);
  });

  await test.step("the overlay opened over the game", async () => {
    desktop.start("xcompmgr");
    expect(await corvane.request("overlay_edit", { editing: true })).toMatchObject({
      shown: true,
    });
    await expect.poll(() => desktop.findWindow("Corvane overlay")).not.toBe("");
    await new Promise((resolve) => setTimeout(resolve, 1500));
    screenshot("overlay");
    desktop.run("xdotool", "key", "Escape");
    await corvane.request("overlay_edit", { editing: false });
  });

  const archive = join(corvane.home, "evening.gt7backup");
  let dashboards = "";
  await test.step("a backup saved", async () => {
    await openPage(corvane, "settings");
    dashboards = await corvane.request<string>("load_document", { game: "gt7" });
    await press(corvane, /^Export backup$/);
    await desktop.answerFileDialog("Corvane backup", archive);
    await shows(corvane, "Backup saved.", 30_000);
  });

  await test.step("the backup restored on a new computer, in Portuguese", async () => {
    await desktop.askToClose("Corvane");
    await expect.poll(() => desktop.findWindow("Corvane")).toBe("");
    renameSync(corvane.dataDir, `${corvane.dataDir}.before`);
    await start(corvane.prepare({ language: "pt-BR" }));
    await openPage(corvane, "settings");
    await press(corvane, /^Escolher backup$/);
    await desktop.answerFileDialog("Corvane backup", archive);
    await shows(corvane, "Revisar o backup", 30_000);
    screenshot("review-backup");
    // A new computer has its own dashboards from its first start: the edited ones replace them.
    await corvane.evaluate(
      `[...document.querySelectorAll("label")]
         .find((label) => label.textContent.trim() === "Substituir os painéis")
         .querySelector("input").click();`,
    );
    await press(corvane, /^Restaurar backup$/);
    await shows(corvane, /Backup restaurado: /, 30_000);
    // The window starts afresh on the restored data, behind its splash.
    await expect
      .poll(() => corvane.evaluate("return document.querySelector('.splash') === null"))
      .toBe(true);
    screenshot("restore-report");
    expect(await corvane.request("load_document", { game: "gt7" })).toBe(dashboards);
    await openPage(corvane, "sessions");
    if (withSpa) {
      // The recording's size, written the Brazilian way.
      await shows(corvane, /Spa-Francorchamps[^\n]*\d,\d MB/);
      expect(readdirSync(join(corvane.dataDir, "recordings/imported"))).toHaveLength(1);
    }
    screenshot("restored");
  });
});
