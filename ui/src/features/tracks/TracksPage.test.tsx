// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { t } from "@/i18n";
import { setSettings } from "@/settings/store";
import { useToasts } from "@/state/toasts";
import { setCurrentGame } from "@/telemetry/currentGame";
import { live } from "@/telemetry/live";
import type { TrackListItem } from "@/telemetry/records";
import { engineStatus } from "@/telemetry/testing/status";
import { announce } from "./TrackMapsCard";
import { TracksPage } from "./TracksPage";

afterEach(() => {
  cleanup();
  live.setTracks([]);
  useToasts.setState({ toasts: [] });
});

const track = (changes: Partial<TrackListItem>): TrackListItem => ({
  id: "t1",
  name: "Spa",
  layout: "GP",
  created: 0,
  lengthM: 7004,
  sampleCount: 900,
  sectors: [0.3, 0.7],
  points: [],
  current: false,
  ...changes,
});

describe("tracks page", () => {
  /** The page, once what its cards ask for on opening has arrived. */
  async function openPage() {
    render(<TracksPage />);
    await answersArrived();
  }

  it("opens the current track and sends every change as a command", async () => {
    setSettings({ language: "en" });
    const side = fakeNativeSide();
    live.applyFrame({ seq: 1, t: 0, cap: 4, source: 1, v: [] });
    live.setTracks([track({}), track({ id: "t2", name: "Monza", layout: "", current: true })]);
    await openPage();
    expect(screen.getByText("Current")).toBeTruthy();
    const name = screen.getByLabelText("Name") as HTMLInputElement;
    expect(name.value).toBe("Monza");
    fireEvent.click(screen.getByText("Spa"));
    fireEvent.click(screen.getByRole("button", { name: "Remove S2" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    await answersArrived();
    expect(side.commands()).toEqual([
      { type: "trackSetSectors", id: "t1", boundaries: [0.7] },
      { type: "trackDelete", id: "t1" },
    ]);
  });

  // The engine keeps the last session's track after the game has gone quiet.
  it("badges no track as current while nothing is live, and still opens that one", async () => {
    setSettings({ language: "en" });
    fakeNativeSide();
    live.lastFrameAt = -Infinity;
    live.setTracks([track({}), track({ id: "t2", name: "Monza", layout: "", current: true })]);
    await openPage();
    expect(screen.queryByText("Current")).toBeNull();
    expect((screen.getByLabelText("Name") as HTMLInputElement).value).toBe("Monza");
  });

  it("lists a track the engine could not name in the driver's language", async () => {
    setSettings({ language: "pt-BR" });
    fakeNativeSide();
    live.setTracks([track({ name: "Unknown Track", layout: "" })]);
    await openPage();
    expect(screen.getByRole("listitem").textContent).toContain("Pista não identificada");
  });

  it("adds a boundary where the preview is clicked near the line", async () => {
    setSettings({ language: "en" });
    const side = fakeNativeSide();
    const square: [number, number][] = [
      [0, 0],
      [100, 0],
      [100, 100],
      [0, 100],
      [0, 0],
    ];
    live.setTracks([track({ points: square, sectors: [] })]);
    // The outline is drawn on a canvas, which this document cannot draw on.
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
    await openPage();
    const preview = screen.getByRole("img", { name: /Track outline/ });
    fireEvent.click(preview, { clientX: 344 + 26, clientY: 16 });
    fireEvent.click(preview, { clientX: 344, clientY: 20 });
    await answersArrived();
    expect(side.commands()).toEqual([{ type: "trackSetSectors", id: "t1", boundaries: [0.25] }]);
  });

  it("stops adding boundaries at as many as a track keeps, and says so", async () => {
    setSettings({ language: "pt-BR" });
    const side = fakeNativeSide();
    const line: [number, number][] = [
      [0, 0],
      [100, 0],
    ];
    const full = Array.from({ length: 32 }, (_, index) => (index + 1) / 40);
    live.setTracks([track({ points: line, sectors: full })]);
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
    await openPage();
    fireEvent.click(screen.getByRole("img", { name: /Contorno da pista/ }), {
      clientX: 400,
      clientY: 150,
    });
    await answersArrived();
    expect(side.commands()).toEqual([]);
    expect(screen.getByText(/no máximo 32 divisões/)).toBeTruthy();
  });

  it("is of the engine's game, not of the dashboards being edited", async () => {
    setSettings({ language: "en", game: "f1" });
    setCurrentGame("acc");
    const side = fakeNativeSide({
      track_catalog: () => ({ layouts: [], circuits: [{ id: "suzuka", name: "Suzuka" }] }),
    });
    live.setTracks([track({ name: "Suzuka Circuit" })]);
    await openPage();
    expect(side.sent("track_catalog")).toEqual([{ game: "f1" }]);
    expect(screen.getByText("You drove it")).toBeTruthy();

    live.setStatus(engineStatus({ game: "gt7" }));
    await answersArrived();
    expect(side.sent("track_catalog")).toEqual([{ game: "f1" }, { game: "gt7" }]);
    expect(side.sent("track_pack_info")).toEqual([{ game: "gt7" }]);
  });

  it.each([
    [{ circuits: 25, built: "" }, "Real circuits for the other games: 25 come with the app."],
    [{ circuits: 25, built: "2026-03-01" }, "Real circuits for the other games: 25 downloaded"],
    [null, "No real circuits downloaded yet"],
  ])("tells the world circuits %j apart by where they came from", async (world, text) => {
    setSettings({ language: "en", game: "f1" });
    fakeNativeSide({ track_world_info: () => world });
    await openPage();
    expect(screen.getByText("Track maps").dataset.tip).toContain(text);
  });

  it("says how to learn a track while the library is empty", async () => {
    setSettings({ language: "en" });
    fakeNativeSide();
    await openPage();
    expect(screen.getByText(/No tracks learned yet/)).toBeTruthy();
  });
});

describe("update outcome", () => {
  it.each([
    [
      { kind: "failed", error: "HTTP 500" } as const,
      "warning",
      "Could not download the tracks now — the current maps keep working (HTTP 500)",
    ],
    [
      { kind: "updated", improved: 3 } as const,
      "success",
      "Track maps updated: 3 new or improved. They work offline from now on.",
    ],
    [{ kind: "upToDate" } as const, "success", "Track maps are already up to date."],
  ])("%j is told as a %s", (outcome, tone, text) => {
    setSettings({ language: "en" });
    announce(t, outcome);
    expect(useToasts.getState().toasts.map((shown) => [shown.tone, shown.text])).toEqual([
      [tone, text],
    ]);
  });
});
