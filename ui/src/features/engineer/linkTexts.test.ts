import { expect, it } from "vitest";
import type { RemoteStatus } from "@/bridge/methods/remote";
import { t } from "@/i18n";
import { setSettings } from "@/settings/store";
import type { LapSummary } from "@/telemetry/records";
import { pickStudyLaps, studyLine } from "./deskAnalysis";
import { linkNotices } from "./link";
import { linkErrorText } from "./linkTexts";

const lap = (number: number, timeMs: number, valid = true, hasTrace = true) =>
  ({ lapId: `l${number}`, number, timeMs, valid, hasTrace }) as LapSummary;

it.each([
  { case: "no traced lap", laps: [lap(1, 90_000, true, false)], line: null },
  {
    case: "an invalid partial first lap alone",
    laps: [lap(1, 50_000, false)],
    line: "0:50.000",
  },
  {
    case: "a last lap that is the valid best",
    laps: [lap(1, 92_000), lap(2, 91_000)],
    line: "1:31.000 · is the session's best lap",
  },
  {
    case: "an invalid last lap faster than the valid best",
    laps: [lap(1, 92_000), lap(2, 80_000, false)],
    line: "1:20.000 · best lap 1:32.000",
  },
  {
    case: "a best lap without a trace",
    laps: [lap(1, 85_000, true, false), lap(2, 92_000), lap(3, 93_000)],
    line: "1:33.000 · best lap 1:32.000",
  },
])("studies $case", ({ laps, line }) => {
  const study = pickStudyLaps(laps);
  expect(study && studyLine(study, t)).toBe(line);
});

it.each([
  ["badCode", "Wrong or old code — ask the driver for the current one."],
  [
    "timeout",
    "Could not reach the driver's app. Check that sharing is on and both devices are online.",
  ],
  [
    "unreachable: no route",
    "Could not reach the driver's app. Check that sharing is on and both devices are online.",
  ],
  [
    "gaveUp",
    "Could not reach the driver's app for several minutes. Disconnect and connect again when they are back.",
  ],
  ["invalid code", "invalid code"],
  ["toString", "toString"],
])("tells %j as %j", (error, text) => {
  expect(linkErrorText(new Error(error), t)).toBe(text);
});

it("tells a failure the link has no word of its own for in the driver's language", () => {
  setSettings({ language: "pt-BR" });
  expect(linkErrorText(new Error("stop sharing your own session first"), t)).toBe(
    "pare de compartilhar sua própria sessão primeiro",
  );
  setSettings({ language: "en" });
});

const sharing = (...engineers: [number, string][]): RemoteStatus => ({
  role: "sharing",
  code: "c",
  engineers: engineers.map(([id, name]) => ({ id, name, path: "direct" })),
});
const following = (state: "connecting" | "connected" | "reconnecting"): RemoteStatus => ({
  role: "engineer",
  state,
  driver: "Ana",
});

it.each([
  {
    case: "engineers who come and go",
    before: sharing([1, "Eva"], [2, "Bo"]),
    now: sharing([2, "Bo"], [3, "  "]),
    titles: ["An engineer joined as engineer", "Eva left"],
  },
  {
    case: "a lost driver",
    before: following("connected"),
    now: following("reconnecting"),
    titles: ["Link to the driver lost"],
  },
  {
    case: "a first dial that fails",
    before: following("connecting"),
    now: following("reconnecting"),
    titles: [],
  },
  { case: "the start of sharing", before: { role: "off" }, now: sharing([1, "Eva"]), titles: [] },
] as { case: string; before: RemoteStatus; now: RemoteStatus; titles: string[] }[])(
  "tells of $case",
  ({ before, now, titles }) => {
    expect(linkNotices(before, now).map(({ title }) => title)).toEqual(titles);
  },
);
