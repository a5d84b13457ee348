// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { setSettings } from "@/settings/store";
import { localSignOut, setServiceAddress, signIn, useAccount } from "./account";
import { ChallengesPanel } from "./ChallengesPanel";
import { sourcesFor, type Source } from "./challenges";
import { consistencyText, lapTimeText, timeOf } from "./challengeTexts";
import { startFakeService, type FakeService } from "./testing/fakeService";
import { fakeRankingSide } from "./testing/nativeRanking";

const spa = { gameId: "gt7", carKey: "gt7:3365", trackKey: "spa" };
const source = (id: number, teamId: number | null, context = spa): Source => ({
  id,
  teamId,
  summary: { ...context, trackName: "Spa", carName: "GR86", startedMs: 1_767_225_600_000 },
});

function board(metric: "bestLap" | "consistency", score: number, scope = "global") {
  return {
    challenge: {
      id: 3,
      title: "Spa sprint",
      scope,
      metric,
      ...spa,
      carName: "GR86",
      trackName: "Spa",
      startsAt: "2026-12-01T10:00:00Z",
      endsAt: 1_798_761_600_000,
      creatorId: 99,
      teamId: scope === "team" ? 8 : null,
    },
    items: [{ rank: 1, name: "Bia Costa", username: "bia", score, meanMs: 65_900, laps: 7 }],
    offset: 0,
    total: 1,
  };
}

let service: FakeService;
beforeEach(async () => {
  setSettings({ language: "en" });
  service = await startFakeService({
    "challenge.list": () => ({
      items: [{ id: 3, title: "Spa sprint", scope: "global", metric: "bestLap" }],
      total: 1,
    }),
    "challenge.sources": () => [source(11, 7), source(12, 7, { ...spa, carKey: "" })],
  });
  setServiceAddress(service.address);
  fakeRankingSide();
  await signIn("ana", "correct horse");
});
afterEach(async () => {
  cleanup();
  await localSignOut();
  await service.close();
  setServiceAddress(null);
});

const idle = () => waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());

async function showBoard(reply: ReturnType<typeof board>, role: "owner" | "driver" = "owner") {
  service.handlers["challenge.get"] = () => reply;
  const account = useAccount.getState().account!;
  render(<ChallengesPanel account={account} team={{ id: 7, name: "Apex Lab", role }} />);
  await idle();
  fireEvent.change(screen.getByLabelText("Challenge"), { target: { value: "3" } });
  await screen.findByText("Bia Costa");
}

describe("challenges panel", () => {
  it("reads best laps and consistency scores", async () => {
    await showBoard(board("bestLap", 65_123));
    expect(screen.getByText("1:05.123")).toBeTruthy();
    expect(screen.getByText("1:05.900")).toBeTruthy();
    cleanup();
    await showBoard(board("consistency", 1.5));
    expect(screen.getByText("1.500%")).toBeTruthy();
    expect([
      lapTimeText(5_000),
      lapTimeText(600_000),
      consistencyText(12.34567, "en"),
      consistencyText(12.34567, "pt-BR"),
    ]).toEqual(["0:05.000", "10:00.000", "12.346%", "12,346%"]);
  });

  it("enters a global challenge only once the driver has confirmed publishing", async () => {
    service.handlers["challenge.submit"] = () => ({ improved: true });
    await showBoard(board("bestLap", 65_123));
    const submit = screen.getByRole("button", { name: "Submit my session" }) as HTMLButtonElement;
    await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
    expect(submit.disabled).toBe(true);
    fireEvent.click(screen.getByLabelText(/I confirm publishing my name/));
    expect(submit.disabled).toBe(false);
    fireEvent.click(submit);
    expect(
      await screen.findByText("Result recorded. Your best performance appears in the ranking."),
    ).toBeTruthy();
    const sent = service.calls.find((call) => call.method === "challenge.submit");
    expect(sent?.params).toEqual({ challengeId: 3, sessionId: 11, confirmPublic: true });
  });

  it("lets a driver create only global challenges", async () => {
    await showBoard(board("bestLap", 65_123), "driver");
    fireEvent.click(screen.getByText("Create challenge", { selector: "summary" }));
    const visibility = screen.getByLabelText("Visibility") as HTMLSelectElement;
    expect([...visibility.options].map((option) => option.value)).toEqual(["global"]);
    const create = screen.getAllByRole("button", {
      name: "Create challenge",
    })[0] as HTMLButtonElement;
    expect(create.disabled).toBe(true);
  });

  it("leaves out challenges and results it cannot show", async () => {
    service.handlers["challenge.list"] = () => ({
      items: [
        { id: 3, title: "Spa sprint", scope: "global", metric: "bestLap" },
        { id: 4, title: "Drift king", scope: "global", metric: "style" },
        { id: 5, title: "Secret", scope: "club", metric: "bestLap" },
      ],
      total: 3,
    });
    const shown = board("bestLap", 65_123);
    shown.items.push({ ...shown.items[0]!, rank: 2, name: "Caio", score: null as never });
    await showBoard(shown);
    const picker = screen.getByLabelText("Challenge") as HTMLSelectElement;
    expect([...picker.options].map((option) => option.value)).toEqual(["-1", "3"]);
    expect(screen.getByText("1:05.123")).toBeTruthy();
    expect(screen.queryByText("Caio")).toBeNull();
  });

  it("creates a team challenge over the local period, then shows its board", async () => {
    vi.stubEnv("TZ", "America/Sao_Paulo");
    onTestFinished(() => void vi.unstubAllEnvs());
    service.handlers["challenge.sources"] = () => [
      source(11, 7),
      source(13, 8, { ...spa, trackKey: "monza" }),
      source(12, 7, { ...spa, carKey: "" }),
    ];
    service.handlers["challenge.create"] = () => ({ id: 3 });
    service.handlers["challenge.get"] = () => board("bestLap", 65_123, "team");
    const account = useAccount.getState().account!;
    render(<ChallengesPanel account={account} team={{ id: 7, name: "Apex Lab", role: "owner" }} />);
    await idle();
    fireEvent.click(screen.getByText("Create challenge", { selector: "summary" }));
    const create = screen.getAllByRole("button", { name: "Create challenge" })[0]!;
    const contexts = () =>
      [...(screen.getByLabelText("Selected session context") as HTMLSelectElement).options].map(
        (option) => option.value,
      );
    fireEvent.change(screen.getByLabelText("Challenge name"), { target: { value: "Spa week" } });
    expect(contexts()).toEqual(["11", "13"]);
    expect(create).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByLabelText(/I confirm publishing this challenge/));
    expect(create).toHaveProperty("disabled", false);

    fireEvent.change(screen.getByLabelText("Visibility"), { target: { value: "team" } });
    expect(contexts()).toEqual(["11"]);
    expect(screen.queryByLabelText(/I confirm publishing this challenge/)).toBeNull();
    fireEvent.change(screen.getByLabelText("Scoring"), { target: { value: "consistency" } });
    fireEvent.change(screen.getByLabelText("Start"), { target: { value: "2026-12-01T10:00" } });
    fireEvent.change(screen.getByLabelText("End"), { target: { value: "2026-12-08T22:30" } });
    fireEvent.click(create);
    expect(await screen.findByText("Bia Costa")).toBeTruthy();
    expect(service.calls.find((call) => call.method === "challenge.create")?.params).toEqual({
      title: "Spa week",
      scope: "team",
      metric: "consistency",
      sessionId: 11,
      startsMs: Date.UTC(2026, 11, 1, 13),
      endsMs: Date.UTC(2026, 11, 9, 1, 30),
      confirmPublic: false,
    });
    expect(service.methods().filter((method) => method === "challenge.list")).toHaveLength(2);
    expect(screen.getByLabelText("Challenge name")).toHaveProperty("value", "");
  });

  it("offers a team challenge only the sources of its own team", () => {
    const teamBoard = board("bestLap", 1, "team").challenge as Parameters<typeof sourcesFor>[0];
    const sources = [source(1, 7), source(2, 8), source(3, 8, { ...spa, trackKey: "monza" })];
    expect(sourcesFor(teamBoard, sources).map(({ id }) => id)).toEqual([2]);
    const globalBoard = board("bestLap", 1).challenge as Parameters<typeof sourcesFor>[0];
    expect(sourcesFor(globalBoard, sources).map(({ id }) => id)).toEqual([1, 2]);
  });

  it("reads times as Unix milliseconds or ISO text", () => {
    expect(timeOf(1_798_761_600_000)).toBe(1_798_761_600_000);
    expect(timeOf("2026-12-01T10:00:00Z")).toBe(Date.UTC(2026, 11, 1, 10));
    expect([timeOf("soon"), timeOf(""), timeOf(null), timeOf(Number.NaN)]).toEqual([
      null,
      null,
      null,
      null,
    ]);
  });
});
