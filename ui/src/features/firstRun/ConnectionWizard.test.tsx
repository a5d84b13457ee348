// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setPlatform } from "@/platform/device";
import { setSettings } from "@/settings/store";
import { setCurrentGame } from "@/telemetry/currentGame";
import { live } from "@/telemetry/live";
import type { EngineStatus } from "@/telemetry/records";
import { engineStatus } from "@/telemetry/testing/status";
import { ConnectionWizard } from "./ConnectionWizard";

afterEach(() => {
  cleanup();
  setPlatform(null);
  live.setStatus(engineStatus());
});

const counting = { state: "CONNECTED", packetsReceived: 833, packetRate: 60 } as const;

it.each<[string, Partial<EngineStatus>, RegExp, boolean]>([
  ["the game", { ...counting, source: "live", packetType: "C" }, /Receiving telemetry/, false],
  ["the demo", { ...counting, source: "demo" }, /The demo is running/, false],
  ["a recording", { ...counting, source: "replay" }, /A recording is playing/, false],
  ["nothing", {}, /No telemetry received yet/, true],
])(
  "the last step, fed by %s, says what arrives and offers the demo only when idle",
  (_, status, says, offersDemo) => {
    fakeNativeSide();
    setSettings({ language: "en" });
    live.setStatus(engineStatus(status));
    render(<ConnectionWizard />);
    const next = () => fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    next();
    next();
    const dialog = screen.getByRole("dialog");
    expect(dialog.textContent).toMatch(says);
    if (!offersDemo) {
      expect(dialog.textContent).not.toMatch(/No telemetry received yet/);
    }
    expect(screen.queryByRole("button", { name: "Start demo" }) !== null).toBe(offersDemo);
    act(() => live.setStatus(engineStatus()));
    expect(screen.queryByRole("button", { name: "Start demo" })).not.toBeNull();
  },
);

it.each<[string, string, RegExp, RegExp]>([
  [
    "linux",
    "en",
    /on Linux, their telemetry comes from the demo and from recordings only/,
    /Windows PC\./,
  ],
  [
    "linux",
    "pt-BR",
    /no Linux, a telemetria deles vem apenas da demo e de gravações/,
    /mesmo PC com Windows/,
  ],
  ["windows", "en", /need this app on the same Windows PC/, /on Linux/],
])(
  "on %s the first step (%s) tells where the shared-memory games are read",
  (platform, language, says, never) => {
    setPlatform(platform);
    setSettings({ language });
    render(<ConnectionWizard />);
    const text = screen.getByRole("dialog").textContent;
    expect(text).toMatch(says);
    expect(text).not.toMatch(never);
  },
);

it.each<[string, string, RegExp, RegExp]>([
  ["linux", "acc", /its telemetry comes from the demo and from recordings only/, /same Windows PC/],
  ["windows", "acc", /same Windows PC as the game/, /on Linux/],
  ["linux", "f1", /UDP Telemetry On/, /on Linux/],
])(
  "on %s the game hint of %s says where its telemetry comes from",
  (platform, game, says, never) => {
    fakeNativeSide();
    setPlatform(platform);
    setSettings({ language: "en" });
    setCurrentGame(game);
    render(<ConnectionWizard />);
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    const text = screen.getByRole("dialog").textContent;
    expect(text).toMatch(says);
    expect(text).not.toMatch(never);
    act(() => setCurrentGame("gt7"));
  },
);
