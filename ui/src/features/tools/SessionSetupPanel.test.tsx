// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { SessionSetupPanel } from "./SessionSetupPanel";
import type { SavedSetup } from "@/bridge/methods/setups";

afterEach(() => {
  cleanup();
  useFollowing.setState({ following: false });
});

const session = {
  id: "s1",
  driver: null,
  source: "live",
  gameId: "gt7",
  carKey: "c1",
  trackKey: "spa",
} as unknown as StoredSession;

const setup = (id: string, fields: Partial<SavedSetup> = {}): SavedSetup => ({
  id,
  name: `Setup ${id}`,
  notes: "",
  gameId: "gt7",
  carKey: "c1",
  carName: "GR86",
  trackKey: null,
  trackName: null,
  createdMs: 0,
  parameters: [{ key: "gt7.arbFront", value: 6, unit: "" }],
  ...fields,
});

const library = [
  setup("any"),
  setup("spa", { trackKey: "spa" }),
  setup("monza", { trackKey: "monza" }),
  setup("other", { carKey: "c2" }),
];

it("offers the setups of the session's car and layout, and asks before replacing", async () => {
  setSettings({ language: "en" });
  const confirm = vi.fn(() => true);
  vi.stubGlobal("confirm", confirm);
  const native = fakeNativeSide({
    session_metadata: () => session,
    setup_library: () => library,
    session_setup: () => ({ setup: setup("old", { carKey: "c9" }), assignedMs: 1 }),
  });
  render(<SessionSetupPanel sessionId="s1" />);
  const picker = (await screen.findByLabelText("Compatible setup")) as HTMLSelectElement;
  expect([...picker.options].map((option) => option.value)).toEqual(["", "any", "spa"]);
  expect(screen.getByText("Setup old")).toBeTruthy();
  expect(screen.getByText(/differs from this setup copy/)).toBeTruthy();
  fireEvent.change(picker, { target: { value: "spa" } });
  fireEvent.click(screen.getByRole("button", { name: "Associate with session" }));
  await waitFor(() =>
    expect(native.sent("setup_assign")).toEqual([{ sessionId: "s1", setupId: "spa" }]),
  );
  expect(confirm).toHaveBeenCalledWith("Replace the setup copy associated with this session?");
  fireEvent.click(screen.getByRole("button", { name: "Remove association" }));
  await waitFor(() => expect(native.sent("setup_assign")).toHaveLength(2));
  expect(native.sent("setup_assign")[1]).toEqual({ sessionId: "s1", setupId: null });
  await waitFor(() => expect(native.sent("session_setup").length).toBeGreaterThan(2));
});

it.each([
  ["a followed driver's session", { following: true }, session],
  ["a received session", {}, { ...session, driver: "Ana" }],
])("has no picker for %s", async (_, following, row) => {
  setSettings({ language: "en" });
  useFollowing.setState(following);
  fakeNativeSide({
    session_metadata: () => row,
    setup_library: () => library,
    session_setup: () => null,
  });
  render(<SessionSetupPanel sessionId="s1" />);
  expect(await screen.findByText("No setup associated with this session.")).toBeTruthy();
  expect(screen.queryByLabelText("Compatible setup")).toBeNull();
  expect(screen.queryByRole("button")).toBeNull();
});

it("sends the driver to the library when no setup fits", async () => {
  setSettings({ language: "en" });
  fakeNativeSide({
    session_metadata: () => session,
    setup_library: () => [setup("other", { carKey: "c2" })],
    session_setup: () => null,
  });
  render(<SessionSetupPanel sessionId="s1" />);
  expect(await screen.findByText(/Create a setup for this car in Tools/)).toBeTruthy();
});
