// @vitest-environment jsdom
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import type { Notice } from "@/bridge/notice";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { useNavigation } from "@/state/navigation";
import { toast, useToasts } from "@/state/toasts";
import { setCurrentGame } from "@/telemetry/currentGame";
import { announceNotices } from "./notices";

const notice = (d: Notice) => dispatchEvent({ t: "notice", d });
const toastTexts = () => useToasts.getState().toasts.map(({ text }) => text);

beforeEach(() => {
  vi.useFakeTimers();
  useToasts.setState({ toasts: [] });
  setCurrentGame("f1");
  return announceNotices();
});
afterEach(() => vi.useRealTimers());

test.each<[Notice, string]>([
  [
    { kind: "error", key: "error.gameOpen", detail: "conn.msg.portBusy" },
    "The game's connection could not be opened (UDP port 20777 is already in use. Close the program that is using it, then connect again).",
  ],
  [
    { kind: "error", key: "error.replayOpen", detail: "no such file" },
    "The recording could not be opened (no such file).",
  ],
  [{ kind: "error", key: "error.fromNewerVersion", detail: "why" }, "Something went wrong: why"],
  [{ kind: "packetDetected", packet: "TILDE" }, "Packet ~ detected"],
  [
    { kind: "session", notice: { kind: "trackLearned", trackId: "t", name: "DEMO Circuit" } },
    "Track map learned",
  ],
  [
    { kind: "session", notice: { kind: "trackLearned", trackId: "t", name: "Spa" } },
    "Track identified: Spa",
  ],
  [
    {
      kind: "session",
      notice: { kind: "trackIdentified", trackId: "t", name: "Unknown Track", probable: true },
    },
    "Probably Unknown track — confirmed after a full lap",
  ],
])("%j is announced", (sent, text) => {
  notice(sent);
  expect(toastTexts()).toEqual([text]);
});

test("toasts do not repeat or pile up, and an error stays long enough to report", () => {
  ["1", "2", "3", "4", "5", "5"].forEach((text) => toast(text));
  toast("broken", "error");
  expect(toastTexts()).toEqual(["2", "3", "4", "5", "broken"]);
  vi.advanceTimersByTime(11_999);
  expect(toastTexts()).toEqual(["broken"]);
  vi.advanceTimersByTime(1);
  expect(toastTexts()).toEqual([]);
});

test("the desktop hears of a lost connection only in the background, once in 20 s", () => {
  const native = fakeNativeSide();
  const notifiedAfter = (ms: number) => {
    vi.advanceTimersByTime(ms);
    notice({ kind: "connectionLost" });
    return native.sent("notify").length;
  };
  const hidden = vi.spyOn(document, "hidden", "get").mockReturnValue(false);
  expect(notifiedAfter(0)).toBe(0);
  hidden.mockReturnValue(true);
  expect([0, 19_999, 1].map(notifiedAfter)).toEqual([1, 1, 2]);
});

test("the toast of a finished session opens its report on the analysis page", () => {
  fakeNativeSide();
  useNavigation.setState({ page: "dashboard" });
  notice({ kind: "sessionEnded", sessionId: "s7", laps: 12 });
  useToasts.getState().toasts[0]?.action?.run();
  const { page, analysis } = useNavigation.getState();
  expect({ page, tab: analysis.tab, sessionId: analysis.sessionId }).toEqual({
    page: "analysis",
    tab: "report",
    sessionId: "s7",
  });
});
