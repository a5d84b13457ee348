// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { refreshBoards } from "@/features/boards/store";
import { TracksPage } from "@/features/tracks/TracksPage";
import { setSettings } from "@/settings/store";
import { useNavigation } from "@/state/navigation";
import { connectBoards, localSignOut, setServiceAddress, signIn, useAccount } from "./account";
import { OnlinePage } from "./OnlinePage";
import { ServiceError, startFakeService, type FakeService } from "./testing/fakeService";
import { fakeRankingSide } from "./testing/nativeRanking";

let service: FakeService | null = null;
afterEach(async () => {
  cleanup();
  await localSignOut();
  await service?.close();
  service = null;
  setServiceAddress(null);
});
beforeEach(() => setSettings({ language: "en" }));

/** A teammate's session that the team shares. */
const SHARED = {
  id: 90,
  driver: "Bia",
  driverId: 52,
  summary: {
    trackName: "Spa",
    carName: "GR86",
    startedMs: 1_767_225_600_000,
    laps: [{ lapId: "l3", number: 3, timeMs: 140_512 }],
  },
};

const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

function ownSession(changes: Partial<StoredSession>): StoredSession {
  return {
    id: "own-1",
    startedMs: 1_767_225_600_000,
    endedMs: 1_767_229_200_000,
    source: "live",
    driver: null,
    status: "closed",
    laps: 12,
    trackName: "Spa",
    carName: "GR86",
    ...changes,
  } as StoredSession;
}

describe("online page without a service", () => {
  it("shows a disabled sign-in card, says why, and sends nothing", async () => {
    const fetching = vi.spyOn(globalThis, "fetch");
    setServiceAddress(null);
    connectBoards();
    render(<OnlinePage />);
    expect(screen.getByText(/This build has no online service/)).toBeTruthy();
    expect((screen.getByLabelText("Username") as HTMLInputElement).disabled).toBe(true);
    expect(button("Sign in").disabled).toBe(true);
    cleanup();
    render(<TracksPage />);
    await refreshBoards({ force: true });
    await signIn("ana", "correct horse");
    expect(fetching).not.toHaveBeenCalled();
  });
});

describe("online page with a service", () => {
  beforeEach(async () => {
    service = await startFakeService();
    setServiceAddress(service.address);
  });

  it("signs in from the card, and falls back to it when the session ends", async () => {
    fakeRankingSide();
    render(<OnlinePage />);
    fireEvent.change(screen.getByLabelText("Username"), { target: { value: "ana" } });
    fireEvent.change(screen.getByLabelText("Password"), { target: { value: "correct horse" } });
    fireEvent.click(button("Sign in"));
    expect(await screen.findByText("Ana Souza Lima · @ana")).toBeTruthy();
    expect(screen.getByText("AS")).toBeTruthy();

    service!.handlers["team.list"] = () => {
      throw new ServiceError("unauthorized");
    };
    fireEvent.click(button("Refresh teams"));
    expect(await screen.findByText("Your session ended. Sign in again.")).toBeTruthy();
    expect(button("Sign in")).toBeTruthy();
  });

  it("does not send an invitation code one character short", async () => {
    fakeRankingSide();
    service!.handlers["team.list"] = () => [];
    await signIn("ana", "correct horse");
    render(<OnlinePage />);
    const code = await screen.findByLabelText("One-use invite code");
    fireEvent.change(code, { target: { value: "a".repeat(63) } });
    expect(button("Join team").disabled).toBe(true);
    fireEvent.submit(code.closest("form")!);
    fireEvent.change(code, { target: { value: "a".repeat(64) } });
    expect(button("Join team").disabled).toBe(false);
    expect(service!.methods()).not.toContain("team.join");
  });

  it("shares a completed own session, imports a shared one, and gives feedback by role", async () => {
    service!.handlers["team.list"] = () => [{ id: 7, name: "Apex Lab", role: "driver" }];
    service!.handlers["session.list"] = () => ({
      items: [SHARED],
      total: 1,
    });
    service!.handlers["session.get"] = () => ({ json: '{"session":"file"}' });
    service!.handlers["session.upload"] = () => null;
    service!.handlers["feedback.list"] = () => [
      {
        id: 5,
        author: "Coach Rui",
        authorId: 60,
        lapId: "l3",
        note: "Brake earlier\ninto La Source",
        exercise: "",
        status: "planned",
      },
    ];
    service!.handlers["feedback.create"] = () => null;
    const rows = [
      ownSession({ id: "open", status: "open", endedMs: null, trackName: "Open" }),
      ownSession({ id: "empty", laps: 0, trackName: "Empty" }),
      ownSession({ id: "theirs", driver: "Bia", source: "imported", trackName: "Theirs" }),
      ownSession({ id: "good", trackName: "Monza" }),
    ];
    const side = fakeRankingSide([], {
      query_sessions: () => ({ items: rows, total: rows.length }),
      export_online_session: () => '{"session":"mine"}',
      import_session: () => ({ sessionId: "imported-1", driver: "Bia", laps: 1, trackName: "Spa" }),
    });
    await signIn("ana", "correct horse");
    render(<OnlinePage />);
    const own = (await screen.findByLabelText("Your completed session")) as HTMLSelectElement;
    expect([...own.options].map((option) => option.value)).toEqual(["good"]);
    await waitFor(() => expect(button("Share with this team").disabled).toBe(false));
    fireEvent.click(button("Share with this team"));
    await waitFor(() => expect(service!.methods()).toContain("session.upload"));
    const upload = service!.calls.find((call) => call.method === "session.upload");
    expect(upload?.params).toEqual({ teamId: 7, json: '{"session":"mine"}' });
    expect(side.sent("export_online_session")).toEqual([
      { sessionId: "good", driver: "Ana Souza Lima" },
    ]);

    fireEvent.change(screen.getByLabelText("Shared session"), { target: { value: "90" } });
    expect(await screen.findByText("Coach Rui · Lap 3")).toBeTruthy();
    expect(screen.queryByText("Add feedback")).toBeNull();
    expect(screen.queryByText("Delete shared session")).toBeNull();
    await waitFor(() => expect(button("Import and open analysis").disabled).toBe(false));
    fireEvent.click(button("Import and open analysis"));
    await waitFor(() => expect(useNavigation.getState().page).toBe("analysis"));
    expect(useNavigation.getState().analysis).toMatchObject({
      tab: "report",
      sessionId: "imported-1",
    });
    expect(side.sent("import_session")).toEqual([{ json: '{"session":"file"}' }]);
  });

  it("lets a coach add feedback on a lap", async () => {
    fakeRankingSide();
    service!.handlers["session.list"] = () => ({
      items: [SHARED],
      total: 1,
    });
    service!.handlers["feedback.list"] = () => [];
    service!.handlers["feedback.create"] = () => null;
    await signIn("ana", "correct horse");
    render(<OnlinePage />);
    fireEvent.change(await screen.findByLabelText("Shared session"), { target: { value: "90" } });
    expect(await screen.findByText("No feedback yet.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Lap"), { target: { value: "l3" } });
    expect(screen.getByText("3 · 140.512s")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Observation"), { target: { value: "Later apex" } });
    await waitFor(() => expect(button("Add feedback").disabled).toBe(false));
    fireEvent.click(button("Add feedback"));
    await waitFor(() => expect(service!.methods()).toContain("feedback.create"));
    const created = service!.calls.find((call) => call.method === "feedback.create");
    expect(created?.params).toEqual({
      teamId: 7,
      sessionId: 90,
      lapId: "l3",
      note: "Later apex",
      exercise: "",
    });
    expect(useAccount.getState().error).toBeNull();
  });
});
