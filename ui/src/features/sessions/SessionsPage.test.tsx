// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { Profiler } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RaceHistory as History, SessionEventKind } from "@/bridge/methods/report";
import type { StoredSession } from "@/bridge/methods/sessions";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { sayLapSave } from "@/bridge/testing/notices";
import { setSettings } from "@/settings/store";
import { useNavigation, type AnalysisTarget, type Page } from "@/state/navigation";
import { followPendingSaves } from "@/state/pendingSaves";
import { setCurrentGame } from "@/telemetry/currentGame";
import { live } from "@/telemetry/live";
import type { LapSummary, SessionSnapshot } from "@/telemetry/records";
import { engineStatus } from "@/telemetry/testing/status";
import { sessionPick } from "../laps/picks";
import { NamedReferences } from "./NamedReferences";
import { RaceHistory } from "./RaceHistory";
import { SessionsPage } from "./SessionsPage";
import { raceEvent } from "./testing/raceEvents";

afterEach(cleanup);
beforeEach(() => setSettings({ language: "en" }));

const session = (id: string, more: Partial<StoredSession> = {}): StoredSession =>
  ({
    id,
    title: "",
    notes: "",
    startedMs: Date.UTC(2025, 2, 1, 10),
    endedMs: Date.UTC(2025, 2, 1, 10, 30),
    status: "closed",
    gameId: "gt7",
    carKey: "gt7:car:1",
    carName: `Car ${id}`,
    trackKey: "gt7:track:spa",
    trackName: "Spa",
    laps: 3,
    bestLapMs: 90_000,
    recordingPath: null,
    recordingBytes: null,
    favorite: false,
    excludedFromStats: false,
    driver: null,
    fuelUnit: "L",
    sessionType: "practice",
    category: null,
    ...more,
  }) as StoredSession;

/** A lap of 1:30 and its number in thousandths, with samples to be a reference. */
const drivenLap = (number: number) =>
  ({
    lapId: `l${number}`,
    number,
    timeMs: 90_000 + number,
    valid: true,
    hasSamples: true,
    hasTrace: false,
    rewinds: 0,
    avgSpeed: 40,
    fuelUsed: null,
  }) as LapSummary;

/** A promise and the function that settles it. */
function later<Value>() {
  let settle: (value: Value) => void = () => undefined;
  const promise = new Promise<Value>((resolve) => (settle = resolve));
  return { promise, settle };
}

it("asks for its list and the storage figures again when a lap is stored, not at the race's standings nor when the lap is driven", async () => {
  const native = fakeNativeSide({
    query_sessions: () => ({ items: [session("a")], total: 1 }),
    storage_info: () => ({ recordingsBytes: 0, sessions: 1, dataDir: "/data" }),
  });
  const stopFollowing = followPendingSaves();
  const driven = (laps: number) =>
    act(() =>
      live.setSession({
        sessionId: "a",
        laps: Array.from({ length: laps }, (_, index) => drivenLap(index + 1)),
        reference: null,
        track: { name: "Spa" },
      } as unknown as SessionSnapshot),
    );
  try {
    driven(1);
    render(<SessionsPage />);
    await screen.findByText("Car a");
    await waitFor(() => expect(native.sent("storage_info")).toHaveLength(1));
    await answersArrived();
    const asked = native.calls.length;
    act(() => sayLapSave("", "saved", { lapId: null, pending: 0, raceOnly: true }));
    driven(2);
    await answersArrived();
    expect(native.calls.slice(asked)).toEqual([]);

    act(() => sayLapSave("l1", "saved", { pending: 0 }));
    await waitFor(() => expect(native.sent("storage_info")).toHaveLength(2));
    expect(native.sent("query_sessions")).toHaveLength(2);
  } finally {
    stopFollowing();
    live.setSession(null);
  }
});

it("shows the answer to the last search even when an earlier one arrives after it", async () => {
  const slow = later<{ items: StoredSession[]; total: number }>();
  fakeNativeSide({
    query_sessions: ({ filters }) =>
      filters.search === "a"
        ? slow.promise
        : { items: [session(filters.search || "all")], total: 1 },
  });
  render(<SessionsPage />);
  await screen.findByText("Car all");
  const search = screen.getByRole("searchbox");
  fireEvent.change(search, { target: { value: "a" } });
  fireEvent.change(search, { target: { value: "ab" } });
  await screen.findByText("Car ab");
  slow.settle({ items: [session("a")], total: 1 });
  await new Promise((resolve) => setTimeout(resolve, 20));
  expect(screen.queryByText("Car a")).toBeNull();
  expect(screen.getByText("Car ab")).toBeTruthy();
});

it("lets no one delete the session that is still being driven", async () => {
  fakeNativeSide({
    query_sessions: () => ({
      items: [session("live", { status: "open", endedMs: null }), session("done")],
      total: 2,
    }),
  });
  render(<SessionsPage />);
  const [live, done] = await screen.findAllByRole("button", { name: "Delete" });
  expect((live as HTMLButtonElement).disabled).toBe(true);
  expect((done as HTMLButtonElement).disabled).toBe(false);
});

const event = (index: number, kind: SessionEventKind = "lapCompleted") =>
  raceEvent(kind, { id: `e${index}`, atMs: Date.UTC(2025, 2, 1, 10) + index * 1000, lap: index });

it("says how much of a long race history was loaded", async () => {
  const history: History = {
    events: Array.from({ length: 500 }, (_, index) => event(index)),
    totalEvents: 650,
    observation: null,
  };
  fakeNativeSide({ session_race_history: () => history });
  render(<RaceHistory sessionId="s1" />);
  expect(
    await screen.findByText(/Showing 500 of 650 recent events; older events are not loaded\./),
  ).toBeTruthy();
});

it("rebuilds two pit visits from entry, entry and exit, the first of them incomplete", async () => {
  const history: History = {
    events: [
      event(1, "pitEntry"),
      event(2, "pitEntry"),
      { ...event(3, "pitExit"), complete: true, durationMs: 24_300, stationaryMs: 2_100 },
    ],
    totalEvents: 3,
    observation: null,
  };
  fakeNativeSide({ session_race_history: () => history });
  render(<RaceHistory sessionId="s1" />);
  const table = await screen.findByRole("table");
  const visits = within(table).getAllByRole("row").slice(1);
  expect(visits.map((row) => row.firstElementChild?.textContent)).toEqual([
    "Incomplete visit; total time unavailable.",
    "Completed",
  ]);
  expect(visits[1]?.textContent).toContain("24.3 s");
  expect(screen.getByText(/Showing all 3 captured events\./)).toBeTruthy();
});

it("refuses a reference name of 121 characters and saves one of 120", async () => {
  const native = fakeNativeSide({ reference_laps: () => [] });
  const lap = {
    lapId: "l1",
    number: 1,
    timeMs: 90_000,
    valid: true,
    estimated: false,
    invalidReason: null,
    hasSamples: true,
  } as LapSummary;
  render(
    <NamedReferences row={session("s1")} laps={[lap]} live={null} onChanged={() => undefined} />,
  );
  const name = await screen.findByPlaceholderText("e.g. Qualifying pace");
  fireEvent.change(name, { target: { value: "x".repeat(121) } });
  fireEvent.click(screen.getByRole("button", { name: "Save reference" }));
  expect(
    screen.getByText("Enter a name from 1 to 120 characters without control characters."),
  ).toBeTruthy();
  expect(native.sent("save_reference_lap")).toEqual([]);
  fireEvent.change(name, { target: { value: ` ${"x".repeat(120)} ` } });
  fireEvent.click(screen.getByRole("button", { name: "Save reference" }));
  await waitFor(() =>
    expect(native.sent("save_reference_lap")).toEqual([
      { sessionId: "s1", lapId: "l1", name: "x".repeat(120) },
    ]),
  );
});

it("marks the opened row's lap that the live session races against, and offers the others", async () => {
  const { OpenedSession } = await import("./OpenedSession");
  fakeNativeSide({ list_laps: () => [drivenLap(1), drivenLap(2)] });
  render(
    <OpenedSession
      row={session("stored")}
      catalog={[]}
      live={session("live", { status: "open" })}
      liveTrackKnown
      reference={{ lapId: "l2", lap: 2, timeMs: 90_002, mode: "selected", source: "geometry" }}
      onChanged={() => undefined}
    />,
  );
  const rowOf = async (time: string) => (await screen.findByText(time)).closest("tr")!;
  const [first, second] = [await rowOf("1:30.001"), await rowOf("1:30.002")];
  expect(within(first).getByRole("button", { name: "Use as reference" })).toBeTruthy();
  expect(within(second).getByText("REF")).toBeTruthy();
  expect(within(second).queryByRole("button", { name: "Use as reference" })).toBeNull();
});

it("explains the mark of a track that was only probable when the session was stored", async () => {
  const stored = [session("a", { trackName: "Suzuka Circuit (?)" }), session("b")];
  fakeNativeSide({ query_sessions: () => ({ items: stored, total: 2 }) });
  render(<SessionsPage />);
  const tips = [await screen.findByText("Suzuka Circuit (?)"), screen.getByText("Spa")].map(
    (name) => name.closest("td")?.dataset.tip,
  );
  expect(tips).toEqual([expect.stringMatching(/^\(\?\): .*part of a lap/), undefined]);
});

it("is not drawn again for each status the engine sends, only when a part it shows changes", async () => {
  fakeNativeSide({ query_sessions: () => ({ items: [session("a"), session("b")], total: 2 }) });
  live.setStatus(engineStatus({ source: "live", state: "CONNECTED", packetsReceived: 1 }));
  let commits = 0;
  render(
    <Profiler id="sessions" onRender={() => (commits += 1)}>
      <SessionsPage />
    </Profiler>,
  );
  await screen.findByText("Car b");
  await new Promise((resolve) => setTimeout(resolve, 100));
  const before = commits;
  for (const packetsReceived of [2, 3, 4]) {
    act(() =>
      live.setStatus(engineStatus({ source: "live", state: "CONNECTED", packetsReceived })),
    );
  }
  expect(commits).toBe(before);
  act(() => live.setStatus(engineStatus({ source: "live", state: "CONNECTED", recording: true })));
  expect(commits).toBe(before + 1);
  expect(screen.getByRole("button", { name: "Stop recording" })).toBeTruthy();
  // The other tests draw the page with no game connected.
  act(() => {
    live.status = null;
    live.setSession(null);
  });
});

it("starts the demo of the game whose dashboards are loaded, not of the engine's last source", async () => {
  const started: unknown[] = [];
  fakeNativeSide({
    query_sessions: () => ({ items: [], total: 0 }),
    engine_command: ({ cmd }) => {
      started.push(cmd);
      return null;
    },
  });
  live.setStatus(engineStatus({ game: "gt7" }));
  setCurrentGame("f1");
  try {
    render(<SessionsPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Start demo" }));
    expect(started).toEqual([{ type: "startDemo", game: "f1" }]);
  } finally {
    act(() => {
      setCurrentGame("gt7");
      live.status = null;
    });
  }
});

it("lists the session being driven newest lap first, and makes a chosen lap the reference", async () => {
  const { CurrentSession } = await import("./CurrentSession");
  const native = fakeNativeSide({});
  const live = {
    sessionId: "live",
    laps: [drivenLap(1), drivenLap(2)],
    reference: { lapId: "l2", lap: 2, timeMs: 90_002, mode: "selected", source: "geometry" },
    track: { name: "Spa" },
  } as unknown as SessionSnapshot;
  render(<CurrentSession session={live} fuelUnit="L" game="gt7" storedLaps={new Set()} />);
  const rows = within(screen.getByRole("table")).getAllByRole("row").slice(1);
  expect(
    rows.map((row) =>
      within(row)
        .queryByText(/^1:30\.00/)
        ?.textContent?.trim(),
    ),
  ).toEqual(["1:30.002", "1:30.001"]);
  expect(screen.getByText(/Lap 2 · 1:30\.002/)).toBeTruthy();
  fireEvent.click(within(rows[1]!).getByRole("button", { name: "Use as reference" }));
  expect(native.commands()).toEqual([
    { type: "setReference", mode: "selected", lapId: "l1", lap: 1, timeMs: 90_001 },
  ]);
});

describe("the links of the current session's laps", () => {
  const traced = [1, 2, 3].map((number) => ({ ...drivenLap(number), hasTrace: true }));
  let storeHas: LapSummary[] = [];
  let stopFollowing = () => {};
  beforeEach(() => {
    fakeNativeSide({ list_laps: ({ sessionId }) => (sessionId === "s" ? storeHas : []) });
    stopFollowing = followPendingSaves();
    return () => {
      stopFollowing();
      act(() => {
        live.status = null;
        live.setSession(null);
      });
    };
  });

  async function showCard() {
    const { DrivenSession } = await import("./CurrentSession");
    render(<DrivenSession storedFuelUnit="L" />);
  }

  /** The lap numbers whose row offers its links, once the store has answered. */
  async function linkedLaps(expected: string[]) {
    await waitFor(() =>
      expect(
        within(screen.getByRole("table"))
          .getAllByRole("row")
          .slice(1)
          .filter((row) => within(row).queryByRole("button", { name: "See on the track" }))
          .map((row) => row.firstElementChild?.textContent),
      ).toEqual(expected),
    );
  }

  const drive = (source: "live" | "demo", sessionId = "s") =>
    act(() => {
      live.setStatus(engineStatus({ source, state: "CONNECTED" }));
      live.setSession({
        sessionId,
        laps: traced,
        reference: null,
        track: { name: "Suzuka" },
      } as unknown as SessionSnapshot);
    });
  const disconnect = () =>
    act(() => live.setStatus(engineStatus({ source: "none", state: "DISCONNECTED" })));

  it.each([
    ["while the game is connected", () => drive("live"), ["3", "2", "1"]],
    ["after Disconnect", () => (drive("live"), disconnect()), ["3", "2", "1"]],
    ["for the demo, whose laps are never stored", () => drive("demo", "demo"), []],
  ])("are offered for every stored lap %s", async (_, happen, expected) => {
    storeHas = traced;
    happen();
    await showCard();
    await linkedLaps(expected);
  });

  // A lap whose save failed on a full disk is held in memory only; reading it from the store fails.
  it("are offered for a lap once it is stored, and not while it is held in memory", async () => {
    storeHas = traced.slice(0, 1);
    drive("live");
    disconnect();
    act(() => sayLapSave("l2", "error", { heldInMemory: true }));
    await showCard();
    await linkedLaps(["1"]);
    storeHas = traced.slice(0, 2);
    act(() => sayLapSave("l2", "saved"));
    await linkedLaps(["2", "1"]);
  });
});

it("writes the current session's fuel in its game's unit, and forgets it once it is deleted", async () => {
  let stored = [session("driven")];
  const native = fakeNativeSide({
    query_sessions: () => ({ items: stored, total: stored.length }),
    // As for the demo's session, which is never stored.
    session_metadata: () => null,
    delete_session: ({ id }) => {
      stored = stored.filter((row) => row.id !== id);
      return null;
    },
  });
  window.confirm = () => true;
  act(() => {
    live.setStatus(engineStatus({ game: "gt7" }));
    live.setSession({
      sessionId: "driven",
      laps: [{ ...drivenLap(1), fuelUsed: 2.5 }],
      reference: null,
      track: { name: "Spa" },
    } as unknown as SessionSnapshot);
  });
  try {
    render(<SessionsPage />);
    await screen.findByText("Car driven");
    const card = screen.getByRole("region", { name: "Current session" });
    expect(within(card).getByText("2.50 L")).toBeTruthy();

    fireEvent.click(await screen.findByRole("button", { name: "Delete" }));
    await screen.findByText("No sessions yet. Laps driven with a live connection appear here.");
    expect(native.commands()).toEqual([{ type: "resetSession" }]);
  } finally {
    cleanup();
    act(() => {
      live.status = null;
      live.setSession(null);
    });
  }
});

it("keeps a live session that began while the session it last drove was being deleted", async () => {
  const deleted = later<null>();
  const native = fakeNativeSide({
    query_sessions: () => ({ items: [session("driven")], total: 1 }),
    delete_session: () => deleted.promise,
  });
  window.confirm = () => true;
  const driving = (sessionId: string) =>
    live.setSession({
      sessionId,
      laps: [drivenLap(1)],
      reference: null,
      track: { name: "Spa" },
    } as unknown as SessionSnapshot);
  act(() => driving("driven"));
  try {
    render(<SessionsPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Delete" }));
    // The driver went out again before the store answered.
    act(() => driving("next"));
    await act(async () => deleted.settle(null));
    expect(native.commands()).toEqual([]);
  } finally {
    cleanup();
    act(() => live.setSession(null));
  }
});

it("heads the setups of laps 1, 2, 4 and of lap 3 with their laps, and marks what changed", async () => {
  const { SetupByLap } = await import("./SetupByLap");
  const lap = (number: number, camber: number) =>
    ({
      lapId: `l${number}`,
      number,
      timeMs: 90_000 + number,
      valid: true,
      setup: [
        { key: "frontCamber", value: camber },
        { key: "toeRear", value: 0.1 },
      ],
    }) as LapSummary;
  render(<SetupByLap laps={[lap(1, -2.5), lap(2, -2.5), lap(3, -3), lap(4, -2.5)]} />);
  const heads = [...document.querySelectorAll("thead th")].map((head) => head.textContent);
  expect(heads.slice(1)).toEqual(["Setup Alaps 1–2, 4", "Setup Blaps 3"]);
  const changed = document.querySelectorAll("td.changed");
  expect(changed).toHaveLength(1);
  expect(changed[0]?.getAttribute("title")).toBe("Changed from the previous setup");
  expect(changed[0]?.textContent).toBe("-3.00°");
  expect(screen.getByText("Front camber")).toBeTruthy();
  expect(document.querySelector("td.best")?.textContent).toBe("1:30.001");
});

it("pages 51 sessions as 1/2 and goes back a page when the last page's only row is deleted", async () => {
  let stored = Array.from({ length: 51 }, (_, index) => session(`s${index}`));
  fakeNativeSide({
    query_sessions: ({ offset, limit }) => ({
      items: stored.slice(offset, offset + limit),
      total: stored.length,
    }),
    delete_session: ({ id }) => {
      stored = stored.filter((row) => row.id !== id);
      return null;
    },
  });
  window.confirm = () => true;
  render(<SessionsPage />);
  expect(await screen.findByText("51 sessions · 1/2")).toBeTruthy();
  expect(document.querySelectorAll(".session-table tbody tr")).toHaveLength(50);
  fireEvent.click(screen.getByRole("button", { name: "Next" }));
  await screen.findByText("51 sessions · 2/2");
  fireEvent.click(screen.getByRole("button", { name: "Delete" }));
  expect(await screen.findByText("50 sessions · 1/1")).toBeTruthy();
  expect(document.querySelectorAll(".session-table tbody tr")).toHaveLength(50);
  expect(
    screen.queryByText("No sessions yet. Laps driven with a live connection appear here."),
  ).toBeNull();
});

it.each([
  ["en", "1 session · 1/1"],
  ["pt-BR", "1 sessão · 1/1"],
])("counts one session in the singular (%s)", async (language, footer) => {
  setSettings({ language });
  fakeNativeSide({ query_sessions: () => ({ items: [session("only")], total: 1 }) });
  render(<SessionsPage />);
  expect(await screen.findByText(footer)).toBeTruthy();
});

it("redraws a row whose session changed when the list reloads", async () => {
  let stored = [session("s1"), session("s2")];
  fakeNativeSide({
    query_sessions: () => ({ items: stored.map((row) => ({ ...row })), total: stored.length }),
    update_session_metadata: ({ sessionId, patch }) => {
      stored = stored.map((row) => (row.id === sessionId ? { ...row, ...patch } : row));
      return stored.find((row) => row.id === sessionId) ?? session(sessionId);
    },
  });
  render(<SessionsPage />);
  const [first] = await screen.findAllByRole("button", { name: "Favorite session" });
  fireEvent.click(first as HTMLElement);
  expect(await screen.findByRole("button", { name: "Remove favorite" })).toBeTruthy();
  expect(screen.getAllByRole("button", { name: "Favorite session" })).toHaveLength(1);
});

describe("a row's buttons", () => {
  const rows = [
    session("own"),
    session("theirs", { driver: "Ana", recordingPath: "/recordings/theirs.cvr" }),
  ];
  beforeEach(() => useNavigation.setState({ page: "sessions", analysis: initialAnalysis }));
  const initialAnalysis = useNavigation.getState().analysis;

  it.each<[string, number, Page, Partial<AnalysisTarget>, unknown[]]>([
    ["Analyse", 0, "analysis", { tab: "report", sessionId: "own" }, []],
    ["Compare this session", 0, "analysis", { compare: { a: sessionPick("own"), b: null } }, []],
    [
      "Compare this session",
      1,
      "analysis",
      { tab: "compare", compare: { a: sessionPick("own"), b: sessionPick("theirs") } },
      [],
    ],
    ["Replay", 1, "dashboard", {}, [{ type: "loadReplay", path: "/recordings/theirs.cvr" }]],
  ])("%s on row %i leads to the %s page", async (label, index, page, analysis, commands) => {
    const native = fakeNativeSide({ query_sessions: () => ({ items: rows, total: 2 }) });
    render(<SessionsPage />);
    const row = (await screen.findByText(`Car ${rows[index]!.id}`)).closest("tr")!;
    fireEvent.click(within(row).getByRole("button", { name: label }));
    expect(useNavigation.getState().page).toBe(page);
    expect(useNavigation.getState().analysis).toMatchObject(analysis);
    expect(native.commands()).toEqual(commands);
  });

  it("opens the session under its row, keeps it open for a click inside, and closes it", async () => {
    fakeNativeSide({ query_sessions: () => ({ items: rows, total: 2 }) });
    render(<SessionsPage />);
    const row = (await screen.findByText("Car own")).closest("tr")!;
    const title = within(row).getByRole("button", { expanded: false });
    fireEvent.click(title);
    expect(title.getAttribute("aria-expanded")).toBe("true");
    fireEvent.click(document.querySelector(".session-opened .opened-session")!);
    expect(document.querySelectorAll(".session-opened")).toHaveLength(1);
    fireEvent.click(title);
    expect(document.querySelector(".session-opened")).toBeNull();
  });
});

it("brings the rows of a search back a screenful first after one that matched nothing", async () => {
  // Rows alike in width, so that none is drawn early for widening a column.
  const sessions = Array.from({ length: 50 }, (_, index) => session(`s${index + 10}`));
  fakeNativeSide({
    query_sessions: ({ filters }) =>
      filters.search ? { items: [], total: 0 } : { items: sessions, total: 50 },
  });
  // 120 px of window below the filters, the first row 20 px lower, rows of 40 px: three rows.
  const filtersBottom = window.innerHeight - 120;
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (
    this: HTMLElement,
  ) {
    if (this.classList.contains("session-filters")) {
      return { bottom: filtersBottom, height: 30 } as DOMRect;
    }
    const index = Array.prototype.indexOf.call(this.parentElement?.children ?? [], this);
    return { top: filtersBottom + 20 + index * 40, height: 40 } as DOMRect;
  });
  vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(40);
  const frames: FrameRequestCallback[] = [];
  vi.spyOn(window, "requestAnimationFrame").mockImplementation((frame) => frames.push(frame));
  const nextFrames = () => act(() => frames.splice(0).forEach((frame) => frame(0)));
  const drawn = () => document.querySelectorAll(".session-table tbody tr").length;
  // The frame that paints the screenful, the one that shows it, and the one that brings the rest.
  const toTheRest = () => [nextFrames, nextFrames, nextFrames].forEach((next) => next());

  render(<SessionsPage />);
  await screen.findByText("50 sessions · 1/1");
  toTheRest();
  expect(drawn()).toBe(50);
  const search = screen.getByRole("searchbox");
  fireEvent.change(search, { target: { value: "q" } });
  await screen.findByText(/No sessions match/);
  fireEvent.change(search, { target: { value: "" } });
  await screen.findByText("50 sessions · 1/1");
  expect(drawn()).toBe(3);
  toTheRest();
  expect(drawn()).toBe(50);
});
