import { execFileSync, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { test as base, expect } from "@playwright/test";
import { Builder, type WebDriver } from "selenium-webdriver";
import { freeTcpPort } from "../fixtures/tcp";
import { Desktop } from "./desktop";

const program = fileURLToPath(new URL("../../build/bin/corvane", import.meta.url));

/** The settings of a driver who has been through the first run. */
const RETURNING_DRIVER = { language: "en", termsAccepted: 2, wizardDone: true, tourDone: 1 };

/** The real program in a real window, steered through WebKitWebDriver. */
export class CorvaneWindow {
  driver!: WebDriver;
  readonly dataDir: string;
  private driverProcess?: ChildProcess;

  constructor(
    readonly desktop: Desktop,
    readonly home: string,
  ) {
    this.dataDir = join(home, ".local/share/com.corvane.app");
  }

  /** Writes the settings that the next launch finds. Without any, it is a first run. */
  prepare(settings: object = {}): this {
    mkdirSync(this.dataDir, { recursive: true });
    const text = JSON.stringify({ ...RETURNING_DRIVER, ...settings });
    writeFileSync(join(this.dataDir, "settings.json"), text);
    return this;
  }

  /**
   * Resolves when the page has finished starting. Until then it may still connect to a game by
   * itself, in place of a demo that a test has started.
   */
  async launch(): Promise<void> {
    const port = await freeTcpPort();
    const server = `http://127.0.0.1:${port}`;
    this.driverProcess = this.desktop.start("WebKitWebDriver", `--port=${port}`);
    await expect(() => fetch(`${server}/status`)).toPass();
    this.driver = await new Builder()
      .usingServer(server)
      .withCapabilities({
        browserName: "Corvane",
        "webkitgtk:browserOptions": { binary: program, args: ["--automation"] },
      })
      .build();
    await this.untilStarted();
  }

  /**
   * Resolves when the page of the window the driver is in has finished starting, and so has
   * subscribed to the shell's events: a later subscription takes them over.
   */
  async untilStarted(): Promise<void> {
    const started = () =>
      this.driver.executeScript("return document.querySelector('.app') !== null");
    await expect.poll(started, { timeout: 30_000 }).toBe(true);
  }

  text(): Promise<string> {
    return this.driver.executeScript("return document.body?.innerText ?? ''");
  }

  /** Runs the body of an async function in the page. A rejection comes back as `{ failure }`. */
  evaluate<T = unknown>(body: string, ...args: unknown[]): Promise<T> {
    return this.driver.executeAsyncScript(
      `const args = [...arguments];
       const done = args.pop();
       (async () => { ${body} })().then(done, (error) => done({ failure: error.message }));`,
      ...args,
    );
  }

  /** Clicks the enabled button that carries exactly this text. */
  clickButton(text: string): Promise<unknown> {
    return this.evaluate(
      `const button = [...document.querySelectorAll("button")]
         .find((candidate) => candidate.textContent.trim() === args[0] && !candidate.disabled);
       if (!button) throw new Error("no button " + args[0]);
       button.click();`,
      text,
    );
  }

  request<T = unknown>(method: string, params: object = {}): Promise<T> {
    return this.evaluate("return __CORVANE_SHELL__.request(...args)", method, params);
  }

  /** The id of the process that runs the window's page, or 0 while there is none. */
  pageProcess(): number {
    const table = execFileSync("ps", ["-e", "-o", "pid=,ppid=,comm="], { encoding: "utf8" });
    const rows = table
      .trim()
      .split("\n")
      .map((line) => line.trim().split(/\s+/))
      .map(([pid, parent, name]) => ({ pid: Number(pid), parent: Number(parent), name }));
    const family = new Set([this.driverProcess?.pid]);
    for (let grew = true; grew;) {
      grew = false;
      for (const { pid, parent } of rows) {
        if (family.has(parent) && !family.has(pid)) {
          family.add(pid);
          grew = true;
        }
      }
    }
    const page = rows.find(
      ({ pid, name }) => family.has(pid) && name?.startsWith("WebKitWebProces"),
    );
    return page?.pid ?? 0;
  }

  log(): string {
    return readFileSync(join(this.dataDir, "logs/gt7.log"), "utf8");
  }
}

export const test = base.extend<{ corvane: CorvaneWindow }>({
  // eslint-disable-next-line no-empty-pattern -- Playwright reads a fixture's needs from this pattern.
  corvane: async ({}, provide, info) => {
    const home = mkdtempSync(join(tmpdir(), "corvane-window-"));
    const desktop = new Desktop(home);
    try {
      await desktop.open();
      await provide(new CorvaneWindow(desktop, home));
      if (info.status !== info.expectedStatus) {
        desktop.run("import", "-window", "root", info.outputPath("screen.png"));
      }
    } finally {
      await desktop.close();
      rmSync(home, { recursive: true, force: true });
    }
  },
});

export { expect };
