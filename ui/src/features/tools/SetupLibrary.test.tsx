// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import type { SessionQuery, StoredSession } from "@/bridge/methods/sessions";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
import { SetupLibrary } from "./SetupLibrary";
import type { SavedSetup } from "@/bridge/methods/setups";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  useFollowing.setState({ following: false });
});

const session = {
  id: "s1",
  driver: null,
  source: "live",
  gameId: "gt7",
  carKey: "c1",
  carName: "GR86",
  trackKey: "spa",
  trackName: "Spa",
  title: "Practice",
} as unknown as StoredSession;

const saved: SavedSetup = {
  id: "x1",
  name: "Dry",
  notes: "",
  gameId: "gt7",
  carKey: "c1",
  carName: "GR86",
  trackKey: null,
  trackName: null,
  createdMs: 0,
  parameters: [{ key: "gt7.arbFront", value: 6, unit: "" }],
};

/** The store's answer to a search: the rows that match its car and words. */
function page(...rows: StoredSession[]) {
  return ({ filters }: SessionQuery) => {
    const items = rows.filter(
      (row) =>
        (!filters.carKey || row.carKey === filters.carKey) &&
        (!filters.search || row.title.includes(filters.search)),
    );
    return { items, total: items.length };
  };
}

function type(label: string, text: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value: text } });
}

it("saves a typed comma as a decimal point", async () => {
  setSettings({ language: "en" });
  const side = fakeNativeSide({
    query_sessions: page(session),
    setup_library: () => [],
    setup_save: () => saved,
  });
  render(<SetupLibrary gameId="gt7" />);
  fireEvent.change(await screen.findByLabelText("Source session / car"), {
    target: { value: "s1" },
  });
  type("Name", " Wet ");
  type("Parameter 1", "gt7.camberFront");
  type("Value 1", "1.2.3");
  const save = screen.getByRole("button", { name: "Save setup" }) as HTMLButtonElement;
  expect(save.disabled).toBe(true);
  type("Value 1", "1,5");
  expect(save.disabled).toBe(false);
  fireEvent.click(save);
  await waitFor(() => expect(side.sent("setup_save")).toHaveLength(1));
  expect(side.sent("setup_save")[0]).toEqual({
    sessionId: "s1",
    name: "Wet",
    notes: "",
    trackSpecific: false,
    parameters: [{ key: "gt7.camberFront", value: 1.5, unit: "" }],
  });
  await waitFor(() => expect(side.sent("setup_library").length).toBeGreaterThan(1));
});

it("deletes a setup once the driver agrees", async () => {
  setSettings({ language: "en" });
  vi.stubGlobal("confirm", () => true);
  const side = fakeNativeSide({ query_sessions: page(session), setup_library: () => [saved] });
  render(<SetupLibrary gameId="gt7" />);
  fireEvent.click(await screen.findByRole("button", { name: "Delete setup" }));
  await waitFor(() => expect(side.sent("setup_delete")).toEqual([{ id: "x1" }]));
});

it("shows a followed driver's setups without controls", async () => {
  setSettings({ language: "en" });
  useFollowing.setState({ following: true });
  const native = fakeNativeSide({ query_sessions: page(session), setup_library: () => [saved] });
  render(<SetupLibrary gameId="gt7" />);
  expect(await screen.findByText("Front anti-roll bar")).toBeTruthy();
  expect(screen.queryByRole("button")).toBeNull();
  expect(native.sent("query_sessions")).toEqual([]);
});

it("offers a retry when the library cannot be read", async () => {
  setSettings({ language: "en" });
  fakeNativeSide({
    setup_library: () => {
      throw new Error("database is locked");
    },
  });
  render(<SetupLibrary gameId="gt7" />);
  expect(await screen.findByText("Could not load setups. Try again.")).toBeTruthy();
});

it("changes only the name and notes of a setup being edited", async () => {
  setSettings({ language: "en" });
  const side = fakeNativeSide({
    query_sessions: page(session),
    setup_library: () => [saved],
    setup_update: () => saved,
  });
  render(<SetupLibrary gameId="gt7" />);
  fireEvent.click(await screen.findByRole("button", { name: "Edit name & notes" }));
  type("Name", "Dry, softer");
  fireEvent.click(screen.getByRole("button", { name: "Save setup" }));
  await waitFor(() =>
    expect(side.sent("setup_update")).toEqual([{ id: "x1", name: "Dry, softer", notes: "" }]),
  );
  expect(side.sent("setup_save")).toHaveLength(0);
});

it("clears a copy that has no session of its car to be saved from", async () => {
  setSettings({ language: "en" });
  const otherCar = { ...saved, carKey: "c2", carName: "Supra" };
  fakeNativeSide({ query_sessions: page(session), setup_library: () => [otherCar] });
  render(<SetupLibrary gameId="gt7" />);
  fireEvent.click(await screen.findByRole("button", { name: "Duplicate setup" }));
  const name = screen.getByLabelText("Name") as HTMLInputElement;
  await waitFor(() => expect(name.value).toBe("Dry (copy)"));
  expect((screen.getByRole("button", { name: "Save setup" }) as HTMLButtonElement).disabled).toBe(
    true,
  );
  const clear = screen.getByRole("button", { name: "Clear form" });
  expect(clear.matches(":disabled")).toBe(false);
  fireEvent.click(clear);
  expect(name.value).toBe("");
});

/** The newest of the driver's sessions, and an older one that only a search or its car finds. */
function olderSource() {
  const older = { ...session, id: "s0", carKey: "c2", carName: "Supra", title: "Night" };
  const supra = { ...saved, id: "x2", carKey: "c2", carName: "Supra" };
  const native = fakeNativeSide({
    query_sessions: (query) =>
      (query.filters.search || query.filters.carKey ? page(session, older) : page(session))(query),
    setup_library: () => [saved, supra],
    setup_save: () => saved,
  });
  render(<SetupLibrary gameId="gt7" />);
  return native;
}

it("finds an older source session by a search", async () => {
  setSettings({ language: "en" });
  const native = olderSource();
  fireEvent.change(await screen.findByRole("searchbox", { name: "Search sessions" }), {
    target: { value: "Night" },
  });
  await screen.findByRole("option", { name: "Supra · Spa · Night" });
  expect(native.sent("query_sessions").at(-1)).toEqual({
    filters: { search: "Night", gameId: "gt7", origin: "own" },
    offset: 0,
    limit: 50,
    sort: "newest",
  });
  fireEvent.change(screen.getByLabelText("Source session / car"), { target: { value: "s0" } });
  type("Name", "Night");
  type("Parameter 1", "gt7.arbFront");
  type("Value 1", "5");
  fireEvent.click(screen.getByRole("button", { name: "Save setup" }));
  await waitFor(() => expect(native.sent("setup_save")[0]).toMatchObject({ sessionId: "s0" }));
});

it("copies a setup with an older session of its car as the source", async () => {
  setSettings({ language: "en" });
  const native = olderSource();
  const [, supra] = await screen.findAllByRole("button", { name: "Duplicate setup" });
  fireEvent.click(supra!);
  await waitFor(() =>
    expect((screen.getByLabelText("Source session / car") as HTMLSelectElement).value).toBe("s0"),
  );
  expect(native.sent("query_sessions").at(-1)).toMatchObject({
    filters: { carKey: "c2", gameId: "gt7", origin: "own" },
    limit: 1,
  });
});
