// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { refreshBoards } from "@/features/boards/store";
import { TracksPage } from "@/features/tracks/TracksPage";
import { setSettings } from "@/settings/store";
import { useFollowing } from "@/state/following";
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
/** Until the account and the panels have no call left running. */
const idle = () => waitFor(() => expect(screen.queryByText(/Working…|Loading…/)).toBeNull());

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
    await act(async () => {
      await refreshBoards({ force: true });
      await signIn("ana", "correct horse");
    });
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
    await idle();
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

  describe.each([
    // role, the shared session's driver, the feedback's author, then what the user is offered
    ["driver", 52, 60, { form: false, deleteShared: false, deleteFeedback: false, status: false }],
    ["driver", 41, 60, { form: false, deleteShared: true, deleteFeedback: false, status: true }],
    ["coach", 52, 41, { form: true, deleteShared: false, deleteFeedback: true, status: false }],
    ["coach", 52, 60, { form: true, deleteShared: false, deleteFeedback: false, status: false }],
    ["owner", 52, 60, { form: true, deleteShared: true, deleteFeedback: true, status: false }],
  ] as const)(
    "a %s, on a session of driver %i with feedback by %i",
    (role, driverId, authorId, offered) => {
      it("is offered only what the role allows, and what is offered works", async () => {
        let feedback = {
          id: 5,
          author: "Rui",
          authorId,
          lapId: null,
          note: "Smoother throttle",
          exercise: "Ten laps at 95 %",
          status: "planned",
        };
        service!.handlers["team.list"] = () => [{ id: 7, name: "Apex Lab", role }];
        service!.handlers["session.list"] = () => ({ items: [{ ...SHARED, driverId }], total: 1 });
        service!.handlers["feedback.list"] = () => [feedback];
        service!.handlers["feedback.status"] = ({ status }) => {
          feedback = { ...feedback, status: status as string };
          return null;
        };
        service!.handlers["feedback.delete"] = () => null;
        service!.handlers["session.delete"] = () => null;
        fakeRankingSide([], { query_sessions: () => ({ items: [], total: 0 }) });
        await signIn("ana", "correct horse");
        render(<OnlinePage />);
        await idle();
        fireEvent.change(screen.getByLabelText("Shared session"), { target: { value: "90" } });
        expect(await screen.findByText("Rui · Whole session")).toBeTruthy();
        expect(screen.getByText("Practice exercise: Ten laps at 95 %")).toBeTruthy();
        await idle();
        expect({
          form: screen.queryByRole("button", { name: "Add feedback" }) !== null,
          deleteShared: screen.queryByRole("button", { name: "Delete shared session" }) !== null,
          deleteFeedback: screen.queryByRole("button", { name: "Delete feedback" }) !== null,
          status: screen.queryByLabelText("Status") !== null,
        }).toEqual(offered);

        if (offered.status) {
          fireEvent.change(screen.getByLabelText("Status"), { target: { value: "practicing" } });
          await waitFor(() =>
            expect((screen.getByLabelText("Status") as HTMLSelectElement).value).toBe("practicing"),
          );
          expect(service!.calls.find((call) => call.method === "feedback.status")?.params).toEqual({
            teamId: 7,
            sessionId: 90,
            feedbackId: 5,
            status: "practicing",
          });
        } else {
          expect(screen.getByText("Planned")).toBeTruthy();
        }
        if (offered.deleteFeedback) {
          fireEvent.click(button("Delete feedback"));
          fireEvent.click(
            within(screen.getByRole("dialog")).getByRole("button", { name: "Delete feedback" }),
          );
          await waitFor(() => expect(service!.methods()).toContain("feedback.delete"));
          expect(service!.calls.find((call) => call.method === "feedback.delete")?.params).toEqual({
            teamId: 7,
            sessionId: 90,
            feedbackId: 5,
          });
        }
        if (offered.deleteShared) {
          await idle();
          service!.handlers["session.list"] = () => ({ items: [], total: 0 });
          fireEvent.click(button("Delete shared session"));
          const dialog = within(screen.getByRole("dialog"));
          expect(
            dialog.getByText("Delete this online session and its feedback? Local history is kept."),
          ).toBeTruthy();
          fireEvent.click(dialog.getByRole("button", { name: "Delete shared session" }));
          expect(await screen.findByText("No shared sessions on this page.")).toBeTruthy();
          expect(service!.calls.find((call) => call.method === "session.delete")?.params).toEqual({
            teamId: 7,
            sessionId: 90,
          });
        }
      });
    },
  );

  it("while following a driver shows the team's sessions but shares and imports nothing", async () => {
    service!.handlers["session.list"] = () => ({ items: [SHARED], total: 1 });
    service!.handlers["feedback.list"] = () => [];
    const side = fakeRankingSide([], {
      query_sessions: () => ({ items: [ownSession({ id: "good" })], total: 1 }),
    });
    useFollowing.setState({ following: true });
    onTestFinished(() => useFollowing.setState({ following: false }));
    await signIn("ana", "correct horse");
    render(<OnlinePage />);
    await idle();
    expect(
      screen.getByText("Disconnect from the remote driver to share or import local sessions."),
    ).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Share with this team" })).toBeNull();
    fireEvent.change(screen.getByLabelText("Shared session"), { target: { value: "90" } });
    expect(await screen.findByText("No feedback yet.")).toBeTruthy();
    expect(button("Import and open analysis").disabled).toBe(true);
    expect(side.sent("query_sessions")).toEqual([]);

    act(() => useFollowing.setState({ following: false }));
    await idle();
    expect(side.sent("query_sessions")).toHaveLength(1);
    expect(button("Share with this team").disabled).toBe(false);
    fireEvent.change(screen.getByLabelText("Shared session"), { target: { value: "90" } });
    await idle();
    expect(button("Import and open analysis").disabled).toBe(false);
  });

  it.each([
    ["sessionChanged", "This session was already shared with different data."],
    ["tooLarge", "The session is incomplete, damaged or exceeds the upload limits."],
    ["quota", "The team or member limit was reached."],
    ["rateLimited", "Could not reach the online service. Try again."],
  ])("tells why a share failed with %s", async (code, text) => {
    service!.handlers["session.upload"] = () => {
      throw new ServiceError(code);
    };
    fakeRankingSide([], {
      query_sessions: () => ({ items: [ownSession({ id: "good" })], total: 1 }),
      export_online_session: () => '{"session":"mine"}',
    });
    await signIn("ana", "correct horse");
    render(<OnlinePage />);
    await idle();
    fireEvent.click(button("Share with this team"));
    expect(await screen.findByText(new RegExp(`^${text}`))).toBeTruthy();
    expect(screen.getByText("Ana Souza Lima · @ana")).toBeTruthy();
  });

  it("lets a coach add feedback on a lap, and forgets what was typed for another session", async () => {
    fakeRankingSide();
    service!.handlers["session.list"] = () => ({
      items: [SHARED, { ...SHARED, id: 91, summary: { ...SHARED.summary, laps: [] } }],
      total: 2,
    });
    service!.handlers["feedback.list"] = () => [];
    service!.handlers["feedback.create"] = () => null;
    await signIn("ana", "correct horse");
    render(<OnlinePage />);
    await idle();
    fireEvent.change(screen.getByLabelText("Shared session"), { target: { value: "91" } });
    await idle();
    fireEvent.change(screen.getByLabelText("Observation"), { target: { value: "Meant for Bia" } });
    fireEvent.change(screen.getByLabelText("Shared session"), { target: { value: "90" } });
    expect(await screen.findByText("No feedback yet.")).toBeTruthy();
    await idle();
    expect((screen.getByLabelText("Observation") as HTMLTextAreaElement).value).toBe("");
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
