// The program in a window of its own, driven through WebKitWebDriver: its own X screen, session
// bus, window manager and home folder with seeded sessions. Used by the speed probes beside it.
//
// Needs build/bin/corvane and build/bin/corvane-devtools, Xvfb, openbox, dbus-daemon and
// WebKitWebDriver.
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { Builder } from "selenium-webdriver";

const root = fileURLToPath(new URL("../..", import.meta.url));
const builtBin = join(root, "build/bin");

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function firstLine(child) {
  const [line] = await once(createInterface(child.stdout), "line");
  return line.trim();
}
async function freePort() {
  const server = createServer().listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address();
  await once(server.close(), "close");
  return port;
}

/**
 * An X screen of its own with a session bus and a window manager, for programs started with `env`
 * (whose HOME is `home`). `start` runs a program there, detached; `close` ends everything it
 * started, last first.
 */
export async function openDesktop(home) {
  const children = [];
  const env = { PATH: process.env.PATH, HOME: home, LANG: "C.UTF-8", NO_AT_BRIDGE: "1" };
  Object.assign(env, { GTK_USE_PORTAL: "0", GIO_USE_VFS: "local" });
  const start = (command, args) => {
    const child = spawn(command, args, { env, stdio: ["ignore", "pipe", "ignore"], detached: true });
    children.push(child);
    return child;
  };
  const screen = ["-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"];
  env.DISPLAY = `:${await firstLine(start("Xvfb", ["-displayfd", "1", ...screen]))}`;
  const bus = start("dbus-daemon", ["--session", "--nofork", "--print-address"]);
  env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus);
  start("openbox", []);
  await sleep(500);
  const close = () => {
    for (const child of children.reverse()) {
      try {
        process.kill(-child.pid, "SIGTERM");
      } catch {
        // Already gone.
      }
    }
  };
  return { env, start, close };
}

/**
 * Starts the window with `sessions` seeded sessions of `laps` laps each, past its splash; or, with
 * `prepare`, with the data folder that it fills (it is handed the folder's path, not yet made).
 * `bin` is the folder of the programs to start, build/bin by default. `run` executes an async
 * script body in the page (its arguments as `args`); `close` ends everything this started and
 * removes the home folder.
 */
export async function openWindow({ sessions, laps, prepare, bin = builtBin }) {
  const home = mkdtempSync(join(tmpdir(), "corvane-window-"));
  const dataDir = join(home, ".local/share/com.corvane.app");
  const program = join(bin, "corvane");
  if (prepare) {
    mkdirSync(join(dataDir, ".."), { recursive: true });
    prepare(dataDir);
  } else {
    mkdirSync(dataDir, { recursive: true });
    const seed = ["seed", "--data-dir", dataDir, "--sessions", String(sessions)];
    execFileSync(join(bin, "corvane-devtools"), [...seed, "--laps", String(laps)]);
  }
  const settings = { language: "en", termsAccepted: 2, wizardDone: true, tourDone: 1 };
  writeFileSync(join(dataDir, "settings.json"), JSON.stringify({ ...settings, autoConnect: false }));

  const desktop = await openDesktop(home);
  const port = await freePort();
  desktop.start("WebKitWebDriver", [`--port=${port}`]);
  const server = `http://127.0.0.1:${port}`;
  for (let tries = 0; tries < 100; tries++) {
    if (await fetch(`${server}/status`).then(() => true, () => false)) break;
    await sleep(100);
  }
  const driver = await new Builder()
    .usingServer(server)
    .withCapabilities({
      browserName: "Corvane",
      "webkitgtk:browserOptions": { binary: program, args: ["--automation"] },
    })
    .build();
  const run = (body, ...args) =>
    driver.executeAsyncScript(
      `const args = [...arguments]; const done = args.pop();
       (async () => { ${body} })().then(done, (error) => done({ failure: String(error) }));`,
      ...args,
    );
  const waitFor = (selector) =>
    run(
      `for (let i = 0; i < 600; i++) {
         if (document.querySelector(args[0])) return true;
         await new Promise((resolve) => setTimeout(resolve, 50));
       }
       return false;`,
      selector,
    );
  async function close() {
    await driver.quit().catch(() => undefined);
    desktop.close();
    rmSync(home, { recursive: true, force: true });
  }
  await waitFor(".app");
  await run(`document.querySelector(".splash")?.click(); return true;`);
  return { driver, run, waitFor, close, home };
}
