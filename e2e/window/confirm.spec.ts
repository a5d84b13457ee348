import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { expect, test, type CorvaneWindow } from "./fixture";

const DEVTOOLS = join(import.meta.dirname, "../../build/bin/corvane-devtools");

interface Setup {
  id: string;
  name: string;
}

/**
 * Every delete and replace that asks first, asked in the window itself: the page's question shows
 * as the web view's own dialog, which a WebDriver command would answer in the driver's place. So
 * each control is pressed and each question answered with the pointer and the keyboard, and the
 * page is looked at only once the dialog is gone.
 */
class Questions {
  private shot = 0;

  constructor(
    private readonly corvane: CorvaneWindow,
    private readonly window: string,
    private readonly outputPath: (name: string) => string,
  ) {}

  /** Clicks, as the driver does, the visible control whose text or label is exactly `name`. */
  async press(name: string): Promise<void> {
    const place = () =>
      this.corvane.evaluate<{ x: number; y: number } | null>(
        `const control = [...document.querySelectorAll("button")].find((candidate) =>
           !candidate.disabled && candidate.getClientRects().length > 0 &&
           (candidate.textContent.trim() === args[0] ||
            candidate.getAttribute("aria-label") === args[0]));
         if (!control) return null;
         control.scrollIntoView({ block: "center" });
         const { x, y, width, height } = control.getBoundingClientRect();
         return { x: Math.round(x + width / 2), y: Math.round(y + height / 2) };`,
        name,
      );
    await expect.poll(place, { message: `a control named ${name}` }).not.toBeNull();
    const { x, y } = (await place())!;
    const { desktop } = this.corvane;
    desktop.run("xdotool", "windowactivate", "--sync", this.window);
    desktop.run(
      "xdotool",
      "mousemove",
      "--window",
      this.window,
      String(x),
      String(y),
      "click",
      "1",
    );
  }

  /** Presses `name` and gives its question the answer; the screen is kept while it is asked. */
  async answer(name: string, accept: boolean): Promise<void> {
    await this.press(name);
    const { desktop } = this.corvane;
    desktop.run("xdotool", "sleep", "1");
    desktop.run("import", "-window", "root", this.outputPath(`${++this.shot}-${name}.png`));
    desktop.run("xdotool", "key", accept ? "Return" : "Escape", "sleep", "0.5");
  }
}

const sessionIds = (corvane: CorvaneWindow) =>
  corvane
    .request<{ id: string }[]>("list_sessions")
    .then((sessions) => sessions.map(({ id }) => id).sort());

const setupNames = (corvane: CorvaneWindow) =>
  corvane.request<Setup[]>("setup_library").then((setups) => setups.map(({ name }) => name).sort());

const declaredSetup = (corvane: CorvaneWindow, sessionId: string) =>
  corvane
    .request<{ setup: Setup } | null>("session_setup", { sessionId })
    .then((declared) => declared?.setup.name ?? null);

async function openPage(corvane: CorvaneWindow, page: string): Promise<void> {
  await expect(() =>
    corvane.evaluate(`document.querySelector('[data-page="${page}"]').click();`),
  ).toPass();
}

test("every question before a delete or a replace is shown, and its answer is kept", async ({
  corvane,
}, info) => {
  test.setTimeout(120_000);
  corvane.prepare();
  const seed = ["seed", "--data-dir", corvane.dataDir, "--sessions", "3", "--laps", "3"];
  execFileSync(DEVTOOLS, seed);
  await corvane.launch();
  await expect
    .poll(() =>
      corvane.evaluate(`document.querySelector(".splash")?.click();
                        return document.querySelector(".splash") === null;`),
    )
    .toBe(true);
  const window = await corvane.desktop.focus("Corvane");
  const questions = new Questions(corvane, window, (name) => info.outputPath(name));

  const [first, second, third] = await sessionIds(corvane);
  for (const name of ["Wet", "Dry", "Spare"]) {
    const parameters = [{ key: "Ride height", value: 65, unit: "mm" }];
    const draft = { sessionId: first, name, notes: "", trackSpecific: false, parameters };
    await corvane.request("setup_save", draft);
  }

  await openPage(corvane, "sessions");
  await questions.answer("Delete", false);
  expect(await sessionIds(corvane)).toEqual([first, second, third]);
  await questions.answer("Delete", true);
  await expect.poll(() => sessionIds(corvane)).toHaveLength(2);

  await openPage(corvane, "tools");
  await questions.press("Setup library");
  await questions.answer("Delete setup", false);
  expect(await setupNames(corvane)).toEqual(["Dry", "Spare", "Wet"]);
  await questions.answer("Delete setup", true);
  await expect.poll(() => setupNames(corvane)).toHaveLength(2);

  const [declared, other] = (await corvane.request<Setup[]>("setup_library")) as [Setup, Setup];
  // The report opens on the newest session.
  const [{ id: session }] = await corvane.request<[{ id: string }]>("list_sessions");
  await corvane.request("setup_assign", { sessionId: session, setupId: declared.id });
  await openPage(corvane, "analysis");
  await questions.press("Session report");
  await questions.press("Declared session setup");
  await expect
    .poll(() =>
      corvane.evaluate(
        `const select = document.querySelector(".session-setup select");
         if (!select) return false;
         const value = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value");
         value.set.call(select, args[0]);
         select.dispatchEvent(new Event("change", { bubbles: true }));
         return true;`,
        other.id,
      ),
    )
    .toBe(true);
  await questions.answer("Associate with session", false);
  expect(await declaredSetup(corvane, session)).toBe(declared.name);
  await questions.answer("Associate with session", true);
  await expect.poll(() => declaredSetup(corvane, session)).toBe(other.name);
  await questions.answer("Remove association", false);
  expect(await declaredSetup(corvane, session)).toBe(other.name);
  await questions.answer("Remove association", true);
  await expect.poll(() => declaredSetup(corvane, session)).toBeNull();

  await openPage(corvane, "settings");
  await questions.press("Advanced");
  await questions.answer("Reset app data", false);
  expect(await sessionIds(corvane)).toHaveLength(2);
  await questions.answer("Reset app data", true);
  await corvane.untilStarted();
  await expect.poll(() => sessionIds(corvane)).toEqual([]);
});
