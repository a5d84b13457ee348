// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, onTestFinished } from "vitest";
import { buildSettings } from "@/buildSettings";
import type { RemoteStatus } from "@/bridge/methods/remote";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { showDocument } from "@/dashboard/document/store";
import { documentOf } from "@/dashboard/testing/documents";
import { standing } from "@/dashboard/testing/telemetry";
import { useSettings } from "@/settings/store";
import { useToasts } from "@/state/toasts";
import { live } from "@/telemetry/live";
import { EngineerPage } from "./EngineerPage";
import { useRemoteRole } from "./role";

const show = (status: RemoteStatus, screen: number | null = null) => {
  useRemoteRole.setState({ status, driver: { game: "gt7", screen } });
  render(<EngineerPage />);
};

beforeEach(() => {
  showDocument(documentOf(), "gt7");
  useSettings.setState({ engineerDesk: { screen: -1, analysis: false } });
});
afterEach(() => {
  cleanup();
  useRemoteRole.setState(useRemoteRole.getInitialState());
});

type Offer = "enabled" | "disabled" | "absent";
const SHARING: RemoteStatus = { role: "sharing", code: "c", engineers: [] };
const CONNECTING: RemoteStatus = { role: "engineer", state: "connecting", driver: "Ana" };

it.each<{ status: RemoteStatus; share: Offer; connect: Offer }>([
  { status: { role: "off" }, share: "enabled", connect: "enabled" },
  { status: SHARING, share: "absent", connect: "disabled" },
  { status: CONNECTING, share: "absent", connect: "absent" },
])("offers sharing and following one at a time ($status.role)", ({ status, share, connect }) => {
  show(status);
  const code = screen.queryByLabelText("Driver's code");
  if (code) {
    fireEvent.change(code, { target: { value: "code" } });
  }
  const offer = (name: string): Offer => {
    const button = screen.queryByRole("button", { name });
    return !button ? "absent" : button.hasAttribute("disabled") ? "disabled" : "enabled";
  };
  expect([offer("Share my session"), offer("Connect to the driver")]).toEqual([share, connect]);
});

it("offers the driver's four dashboard screens, not the overlays, and switches the chosen one", () => {
  const native = fakeNativeSide();
  show({ role: "engineer", state: "connected", driver: "Ana" }, 1);
  const chips = screen.getByTestId("desk-screens").querySelectorAll("button");
  expect([...chips].map((chip) => [chip.textContent, chip.getAttribute("aria-pressed")])).toEqual([
    ["1 · Screen 1", "false"],
    ["2 · Screen 2", "true"],
    ["3 · Screen 3", "false"],
    ["4 · Screen 4", "false"],
  ]);
  fireEvent.click(chips[3]!);
  expect(native.sent("remote_screen")).toEqual([{ screen: 3 }]);
});

const noRelay = "No relay is set";
const viaRelay = "pass through the relay that Corvane is set to use";
it.each([
  { built: "", shell: undefined, says: noRelay },
  { built: "relay.example.org:7842", shell: undefined, says: viaRelay },
  // CORVANE_RELAY can set a relay that the build leaves out, and the reverse
  { built: "", shell: true, says: viaRelay },
  { built: "relay.example.org:7842", shell: false, says: noRelay },
])(
  "tells what the code carries, and whether a relay exists (built $built, shell $shell)",
  ({ built, shell, says }) => {
    const before = buildSettings.relay;
    buildSettings.relay = built;
    onTestFinished(() => void (buildSettings.relay = before));
    show(shell === undefined ? { role: "off" } : { role: "off", relay: shell });
    fireEvent.click(screen.getByRole("button", { name: /More options/ }));
    const note = screen.getByTestId("remote-privacy").textContent;
    expect(note).toContain("addresses on the local network");
    expect(note).toContain(says);
    expect(note).not.toContain(says === noRelay ? viaRelay : noRelay);
  },
);

it("shows the driver's classification on the desk", () => {
  live.setStandings([standing(1, { name: "Ana Lima" }), standing(2, { name: "Bo Berg" })]);
  onTestFinished(() => live.setStandings([]));
  show({ role: "engineer", state: "connected", driver: "Ana" });
  const tower = screen.getByRole("heading", { name: "Timing tower" }).parentElement!;
  expect([...tower.querySelectorAll("tbody tr")].map((row) => row.textContent)).toEqual([
    expect.stringContaining("Ana Lima"),
    expect.stringContaining("Bo Berg"),
  ]);
});

it("keeps the library sync at hand on the desk", () => {
  show({ role: "engineer", state: "connected", driver: "Ana" });
  const card = screen.getByTestId("library-sync");
  expect(card.textContent).toContain("Collector and offline library");
  expect(screen.getByRole("button", { name: "Download completed sessions" })).toBeTruthy();
});

it.each([
  { clipboard: "works", toasts: [["Code copied.", "success"]] },
  {
    clipboard: "refuses",
    toasts: [["Copy did not work here — select the code and copy it.", "warning"]],
  },
])("copying the code when the clipboard $clipboard says so in one toast", async (outcome) => {
  const writeText = () =>
    outcome.clipboard === "works" ? Promise.resolve() : Promise.reject(new Error("denied"));
  Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
  useToasts.setState({ toasts: [] });
  show(SHARING);
  fireEvent.click(screen.getByRole("button", { name: "Copy code" }));
  await waitFor(() => expect(useToasts.getState().toasts).not.toEqual([]));
  await new Promise((settled) => setTimeout(settled, 10));
  expect(useToasts.getState().toasts.map(({ text, tone }) => [text, tone])).toEqual(outcome.toasts);
});
