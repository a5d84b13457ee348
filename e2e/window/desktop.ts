import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { expect } from "@playwright/test";

/** An X server with a window manager and a session bus, all private to one test. */
export class Desktop {
  private readonly processes: ChildProcess[] = [];

  /** What a program needs in its environment to appear here. */
  readonly env: NodeJS.ProcessEnv;

  constructor(home: string) {
    this.env = {
      PATH: process.env.PATH,
      HOME: home,
      LANG: "C.UTF-8",
      NO_AT_BRIDGE: "1",
      GTK_USE_PORTAL: "0",
      GIO_USE_VFS: "local",
    };
  }

  async open(): Promise<void> {
    const screen = ["-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"];
    this.env.DISPLAY = `:${await firstLine(this.start("Xvfb", "-displayfd", "1", ...screen))}`;
    const bus = this.start("dbus-daemon", "--session", "--nofork", "--print-address");
    this.env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus);
    this.start("openbox");
    await expect.poll(() => this.run("xprop", "-root")).toContain("_NET_SUPPORTING_WM_CHECK");
  }

  /** Starts a program that ends with the desktop, together with whatever it starts in turn. */
  start(command: string, ...args: string[]): ChildProcess {
    const child = spawn(command, args, {
      env: this.env,
      stdio: ["ignore", "pipe", "ignore"],
      detached: true,
    });
    this.processes.push(child);
    return child;
  }

  /** Runs a program to its end and gives its output, or nothing when it fails. */
  run(command: string, ...args: string[]): string {
    try {
      return execFileSync(command, args, { env: this.env, encoding: "utf8", stdio: "pipe" });
    } catch {
      return "";
    }
  }

  /** The X id of the visible window with exactly this title, or the empty text. */
  findWindow(title: string): string {
    return this.run("xdotool", "search", "--onlyvisible", "--name", `^${title}$`).trim();
  }

  /** Waits for a window and gives it the keyboard. */
  async focus(title: string): Promise<string> {
    await expect.poll(() => this.findWindow(title)).not.toBe("");
    const id = this.findWindow(title);
    this.run("xdotool", "windowactivate", "--sync", id);
    return id;
  }

  /** Types a path into the file dialog of this title and confirms it, until the dialog is gone. */
  async answerFileDialog(title: string, path: string): Promise<void> {
    await this.focus(title);
    await expect(() => {
      this.run("xdotool", "key", "ctrl+l", "ctrl+a");
      this.run("xdotool", "type", "--delay", "30", path);
      this.run("xdotool", "sleep", "0.5", "key", "Return", "sleep", "1");
      expect(this.findWindow(title)).toBe("");
    }).toPass();
  }

  /**
   * Asks the window manager to close a window, as its close button does. The request names the
   * window, so it cannot go astray as a key can when the keyboard is elsewhere under load.
   */
  async askToClose(title: string): Promise<void> {
    const id = await this.focus(title);
    execFileSync("wmctrl", ["-i", "-c", id], { env: this.env, stdio: "pipe" });
  }

  /** Ends every program, the last started first, and waits until each is gone. */
  async close(): Promise<void> {
    for (const child of this.processes.reverse()) {
      signalGroup(child, "SIGTERM");
      await expect.poll(() => isRunning(child), { intervals: [50] }).toBe(false);
    }
  }
}

function signalGroup({ pid }: ChildProcess, signal: NodeJS.Signals): void {
  try {
    process.kill(-pid!, signal);
  } catch {
    // It has ended by itself.
  }
}

/** Whether a program or anything that it started still runs. Zombies do not. */
function isRunning({ pid }: ChildProcess): boolean {
  const table = execFileSync("ps", ["-e", "-o", "pgid=,state="], { encoding: "utf8" });
  return new RegExp(`^ *${pid} [^Z]`, "m").test(table);
}

async function firstLine(child: ChildProcess): Promise<string> {
  const [line] = await once(createInterface({ input: child.stdout! }), "line");
  return line;
}
