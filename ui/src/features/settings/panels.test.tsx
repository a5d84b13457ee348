// @vitest-environment jsdom
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, expect, test } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import type { BackupPreview } from "@/bridge/methods/backup";
import { VoiceSection } from "@/features/voice/VoiceSection";
import { setSettings, useSettings } from "@/settings/store";
import { BackupPanel } from "./BackupPanel";
import { OverlaySection } from "./OverlaySection";

beforeEach(() => useSettings.setState(useSettings.getInitialState()));

const PREVIEW: BackupPreview = {
  token: "t1",
  preview: {
    manifest: {
      counts: {
        setups: 2,
        sessions: 3,
        laps: 40,
        references: 1,
        events: 9,
        recordings: 0,
        dashboards: 0,
        tracks: 2,
        versions: 0,
        settings: true,
      },
    },
    conflictingSessions: 1,
    warnings: ["Settings can contain local connection addresses."],
    leftOut: [],
  },
};

test("a backup chosen and left behind is let go of", async () => {
  const native = fakeNativeSide({ backup_preview: () => PREVIEW });
  const { unmount } = render(<BackupPanel />);
  await userEvent.click(screen.getByText("Choose backup"));
  expect(await screen.findByText(/^3 sessions · 40 laps/)).toBeTruthy();
  expect(screen.getByLabelText("Replace dashboards")).toHaveProperty("disabled", true);
  unmount();
  expect(native.sent("backup_discard")).toEqual([{ token: "t1" }]);
});

const LEFT_OUT = { ...PREVIEW.preview, leftOut: ["dashboard.json", "tracks-f1/spa.json"] };

test.each([
  {
    answer: { saved: true as const, preview: PREVIEW.preview },
    shown: "Backup saved.",
    alerts: [],
  },
  {
    answer: { saved: true as const, preview: PREVIEW.preview, location: "files", name: "mine" },
    shown: "Saved in the app folder in Files: mine",
    alerts: [],
  },
  {
    answer: { saved: true as const, preview: PREVIEW.preview, location: "files" },
    shown: "Saved in the app folder in Files: backup.gt7backup",
    alerts: [],
  },
  { answer: { saved: false as const }, shown: null, alerts: [] },
  {
    answer: { saved: true as const, preview: LEFT_OUT },
    shown: "Backup saved.",
    alerts: [expect.stringMatching(/^Damaged.*: dashboard\.json, tracks-f1\/spa\.json\./)],
  },
])("an export answered $answer.saved tells $shown", async ({ answer, shown, alerts }) => {
  const native = fakeNativeSide({ backup_export: () => answer });
  render(<BackupPanel />);
  await userEvent.click(screen.getByText("Export backup"));
  expect(native.sent("backup_export")).toEqual([{ includeRecordings: true }]);
  await waitFor(() =>
    expect(screen.getByRole("button", { name: /Export backup/ })).toHaveProperty("disabled", false),
  );
  expect(screen.queryByText(/^(Backup saved|Saved in)/)?.textContent ?? null).toBe(shown);
  expect(screen.queryByText(/Could not export/)).toBeNull();
  expect(screen.queryAllByRole("alert").map((alert) => alert.textContent)).toEqual(alerts);
});

test("a failed restore says so and leaves no backup to restore", async () => {
  const native = fakeNativeSide({
    backup_preview: () => PREVIEW,
    backup_restore: () => Promise.reject(new Error("the archive is damaged")),
  });
  const { unmount } = render(<BackupPanel />);
  await userEvent.click(screen.getByText("Choose backup"));
  await userEvent.click(await screen.findByText("Restore backup"));
  expect(await screen.findByText(/Could not restore the backup/)).toBeTruthy();
  expect(screen.queryByText("Restore backup")).toBeNull();
  unmount();
  expect(native.sent("backup_discard")).toEqual([]);
});

test("a restore shows its warnings in words, and the address warning only as the panel's hint", async () => {
  fakeNativeSide({
    backup_preview: () => PREVIEW,
    backup_restore: () => ({
      sessionsAdded: 3,
      lapsAdded: 40,
      referencesAdded: 1,
      eventsAdded: 9,
      filesAdded: 2,
      skipped: 0,
      setupsAdded: 2,
      warnings: [
        "Settings can contain local connection addresses.",
        "Kept the local asset at tracks/spa.json.",
      ],
    }),
  });
  render(<BackupPanel />);
  await userEvent.click(screen.getByText("Choose backup"));
  await userEvent.click(await screen.findByText("Restore backup"));
  expect(await screen.findByText(/tracks\/spa\.json/)).toBeTruthy();
  expect(screen.getAllByText(/local connection addresses/)).toHaveLength(1);
});

test("Max in Discord wakes the bot even while the engineer is off", async () => {
  const native = fakeNativeSide();
  setSettings({ voice: { ...useSettings.getState().voice, output: "discord" } });
  render(<VoiceSection />);
  await userEvent.click(screen.getByLabelText("Turn Max on"));
  expect(native.sent("discord_enable")).toEqual([{ enabled: true }]);
});

test("a phone let in with a key too short to keep gets a new one", async () => {
  const native = fakeNativeSide({
    overlay_status: () => ({ port: 40123, lanIp: null }),
    overlay_start: () => ({ port: 40123, lanIp: "192.168.0.4" }),
  });
  setSettings({
    overlay: { ...useSettings.getState().overlay, enabled: true, phoneKey: "short12345" },
  });
  render(<OverlaySection />);
  await userEvent.click(await screen.findByLabelText("Phone dashboard (same Wi‑Fi)"));
  const { phoneKey } = useSettings.getState().overlay;
  expect(phoneKey).toMatch(/^[A-Za-z0-9]{24}$/);
  expect(native.sent("overlay_start")).toEqual([{ lanKey: phoneKey }]);
  expect(
    await screen.findByText(new RegExp(`^http://192.168.0.4:40123/.*key=${phoneKey}$`)),
  ).toBeTruthy();
});
