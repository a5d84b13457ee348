// @vitest-environment jsdom
import { beforeEach, expect, it, onTestFinished, vi } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { commit, showDocument, useDocument } from "@/dashboard/document/store";
import { documentOf } from "@/dashboard/testing/documents";
import { fakeAudio } from "@/platform/testing/fakeAudio";
import { patchSettings } from "@/settings/store";
import { useToasts } from "@/state/toasts";
import { dismissMessage, startRemoteLink, useEngineerMessage } from "./link";

beforeEach(() => {
  vi.useFakeTimers();
  onTestFinished(() => void vi.useRealTimers());
  onTestFinished(startRemoteLink());
  onTestFinished(dismissMessage);
  useToasts.setState({ toasts: [] });
  showDocument({ ...documentOf(), name: "mine" }, "gt7");
});

const toasts = () => useToasts.getState().toasts.map(({ text, tone }) => [tone, text]);

it.each([
  {
    case: "an update over unsaved edits",
    game: "gt7",
    edited: true,
    shown: "edited",
    told: [
      [
        "warning",
        "Your engineer changed the dashboards while you had unsaved edits — yours are kept.",
      ],
    ],
  },
  {
    case: "an update without edits of their own",
    game: "gt7",
    edited: false,
    shown: "the engineer's",
    told: [["info", "Your engineer updated the dashboards."]],
  },
  {
    case: "an update of another game",
    game: "f1",
    edited: false,
    shown: "mine",
    told: [],
  },
  {
    case: "a game that is not one",
    game: "nfs",
    edited: false,
    shown: "mine",
    told: [],
  },
])("takes $case as the driver", async ({ game, edited, shown, told }) => {
  const native = fakeNativeSide({
    load_document: () => JSON.stringify({ ...documentOf(), name: "the engineer's" }),
  });
  if (edited) {
    commit("edit", (doc) => ({ ...doc, name: "edited" }));
  }
  dispatchEvent({ t: "remoteDocument", d: { game } });
  await vi.advanceTimersByTimeAsync(10);
  expect(useDocument.getState().doc?.name).toBe(shown);
  expect(toasts()).toEqual(told);
  expect(native.sent("load_document")).toHaveLength(told[0]?.[0] === "info" ? 1 : 0);
});

const BOX_TONES = [880, 880, 880];
const RISING_TONES = [660, 990];

it.each([
  { kind: "box", beep: true, pitches: BOX_TONES },
  { kind: "push", beep: true, pitches: RISING_TONES },
  { kind: "pit", beep: true, pitches: RISING_TONES },
  { kind: "box", beep: false, pitches: [] },
])("beeps a $kind message: $beep", ({ kind, beep, pitches }) => {
  fakeNativeSide();
  const audio = fakeAudio();
  audio.clock.now = 5;
  patchSettings("remote", { beep });
  dispatchEvent({ t: "engineerMessage", d: { text: "BOX BOX", kind } });
  expect(audio.tones.map(({ frequency }) => frequency)).toEqual(pitches);
  // Times from each tone's own start, in milliseconds.
  const fromStart = (at: number, start: number) => Math.round((at - start) * 1000);
  expect(
    audio.tones.map(({ startedAt, stoppedAt, gain }) => ({
      startMs: fromStart(startedAt!, 5),
      stopMs: fromStart(stoppedAt!, startedAt!),
      gain: gain.map(([value, at]) => [value, fromStart(at, startedAt!)]),
    })),
  ).toEqual(
    pitches.map((_, index) => ({
      startMs: index * 160,
      stopMs: 130,
      gain: [
        [0.0001, 0],
        [0.25, 10],
        [0.0001, 120],
      ],
    })),
  );
});

it("shows the message without a sound where there is no audio", () => {
  fakeNativeSide();
  fakeAudio({ noContext: true });
  patchSettings("remote", { beep: true });
  dispatchEvent({ t: "engineerMessage", d: { text: "PUSH", kind: "push" } });
  expect(useEngineerMessage.getState().message).toMatchObject({ text: "PUSH", kind: "push" });
});
