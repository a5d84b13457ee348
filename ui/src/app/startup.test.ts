// @vitest-environment jsdom
import { beforeEach, expect, test, vi } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { useMaintenance } from "@/features/maintenance/maintenance";
import type { Settings } from "@/settings/document";
import { setSettings, useSettings } from "@/settings/store";
import { useNavigation } from "@/state/navigation";
import { live } from "@/telemetry/live";
import { engineStatus } from "@/telemetry/testing/status";
import { loadSettingsAtStart, openMainWindow, readWhatTheWindowNeeds } from "./startup";

const ALWAYS_SENT = ["setSettings", "setAutoRecord", "chooseGame", "requestSnapshot"];

beforeEach(() => {
  useSettings.setState(useSettings.getInitialState());
  live.setStatus(engineStatus());
});

async function start(settings: Partial<Settings>, afterRestore = false) {
  const native = fakeNativeSide();
  setSettings({ wizardDone: true, ...settings });
  await openMainWindow(afterRestore);
  return {
    connections: native.commands().filter(({ type }) => !ALWAYS_SENT.includes(type)),
    retentions: native.sent("apply_retention"),
  };
}

const detect = { type: "detectGame", f1Port: 20777, forzaPort: 5300 };

test.each<[Partial<Settings>, object | null]>([
  [{ psIp: "10.0.0.5" }, { type: "connectLive", ip: "10.0.0.5", mode: "AUTO" }],
  [{}, detect],
  [{ game: "f1", psIp: "10.0.0.5" }, detect],
  [{ gameAuto: false }, null],
  [
    { gameAuto: false, game: "fh" },
    { type: "connectGame", game: "fh", ip: null, port: 5300 },
  ],
  [{ gameAuto: false, game: "ac" }, null],
  [{ wizardDone: false }, null],
  [{ autoConnect: false }, null],
])("with %j it connects by %j", async (settings, command) => {
  expect((await start(settings)).connections).toEqual(command ? [command] : []);
});

test("the engine hears the chosen game before it is first asked for its state", async () => {
  const native = fakeNativeSide();
  setSettings({ game: "forza", autoConnect: false });
  await openMainWindow(false);
  expect(native.commands().map(({ type }) => type)).toEqual([...ALWAYS_SENT, "requestSnapshot"]);
  expect(native.commands()[2]).toEqual({ type: "chooseGame", game: "forza" });
});

test("a source that is already running is left alone", async () => {
  live.setStatus(engineStatus({ source: "live", state: "CONNECTED" }));
  expect((await start({})).connections).toEqual([]);
});

test.each([
  [365, true],
  [365.5, false],
  [0, false],
  [3651, false],
])("a retention of %d days deletes: %s", async (days, deletes) => {
  expect((await start({ retentionDays: days })).retentions).toEqual(deletes ? [{ days }] : []);
});

test("right after a restore nothing is deleted or connected", async () => {
  expect(await start({ retentionDays: 30 }, true)).toEqual({ connections: [], retentions: [] });
});

test.each([
  ["ab12CD34ef56GH78", { lanKey: "ab12CD34ef56GH78" }],
  ["short", {}],
  ["ab12CD34ef56GH7!", {}],
])("the overlay starts at launch with the phone key %j as %j", async (phoneKey, params) => {
  const native = fakeNativeSide();
  setSettings({
    overlay: { ...useSettings.getState().overlay, enabled: true, phone: true, phoneKey },
  });
  await openMainWindow(false);
  expect(native.sent("overlay_start")).toEqual([params]);
});

test("the start screen is one that the dashboard has", async () => {
  await start({ lastScreen: 7 });
  expect(useNavigation.getState().screen).toBe(3);
});

test("settings refused during maintenance are read when it ends", async () => {
  const load = vi.fn(() =>
    useMaintenance.getState().active ? Promise.reject(new Error("refused")) : '{"theme":"oled"}',
  );
  fakeNativeSide({ load_app_settings: load });
  useMaintenance.setState({ active: true });
  const loading = loadSettingsAtStart();
  await new Promise((resume) => setTimeout(resume));
  useMaintenance.setState({ active: false });
  await loading;
  expect(useSettings.getState()).toMatchObject({ loaded: true, theme: "oled" });
});

test("settings refused outside maintenance are read after the next one", async () => {
  let refused = true;
  fakeNativeSide({
    load_app_settings: () => (refused ? Promise.reject(new Error("refused")) : '{"theme":"oled"}'),
  });
  await loadSettingsAtStart();
  expect(useSettings.getState().loaded).toBe(false);
  useMaintenance.setState({ active: true });
  refused = false;
  useMaintenance.setState({ active: false });
  await vi.waitFor(() =>
    expect(useSettings.getState()).toMatchObject({ loaded: true, theme: "oled" }),
  );
});

/**
 * Answers that come only once `release` is called, so that a test sees what was asked before any
 * came: `settings` is the settings' text, and every other held request fails when released.
 */
function heldAnswers() {
  let release = () => {};
  const released = new Promise<void>((resolve) => (release = resolve));
  const settings = () => released.then(() => '{"theme":"oled"}');
  const failure = () =>
    released.then((): never => {
      throw new Error("held");
    });
  return { settings, failure, release };
}

test("the platform, the settings and the remote role are asked together, not in turn", async () => {
  const { settings, failure, release } = heldAnswers();
  const native = fakeNativeSide({
    app_info: failure,
    load_app_settings: settings,
    remote_status: failure,
  });
  const reading = readWhatTheWindowNeeds();
  await new Promise((resume) => setTimeout(resume));
  expect(native.calls.map(({ method }) => method).sort()).toEqual([
    "app_info",
    "load_app_settings",
    "remote_status",
  ]);
  release();
  await reading;
  expect(useSettings.getState()).toMatchObject({ loaded: true, theme: "oled" });
});

test("the dashboard loads while the overlay server starts", async () => {
  const { failure, release } = heldAnswers();
  const native = fakeNativeSide({ overlay_start: failure });
  setSettings({
    autoConnect: false,
    overlay: { ...useSettings.getState().overlay, enabled: true },
  });
  const opening = openMainWindow(false);
  await new Promise((resume) => setTimeout(resume));
  expect(native.sent("load_document")).toHaveLength(1);
  release();
  await opening;
});
