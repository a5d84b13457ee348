// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, expect, test, vi } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { showDocument } from "@/dashboard/document/store";
import { documentOf } from "@/dashboard/testing/documents";
import { setSettings, useSettings } from "@/settings/store";
import { useToasts } from "@/state/toasts";
import { AdvancedSection } from "./AdvancedSection";
import { DashboardSection } from "./DashboardSection";
import { DerivedSection } from "./DerivedSection";
import { RecordingSection } from "./RecordingSection";
import { ShortcutFields } from "./ShortcutFields";

beforeEach(() => useSettings.setState(useSettings.getInitialState()));

test("days and laps are stored, and sent to the engine, as whole numbers", async () => {
  const native = fakeNativeSide();
  setSettings({ technical: true });
  render(
    <>
      <RecordingSection />
      <DerivedSection />
    </>,
  );
  await userEvent.type(screen.getByLabelText(/^Delete sessions/), "365.5{Enter}");
  await userEvent.type(screen.getByLabelText(/^Fuel rolling/), "{Backspace}4.4{Enter}");
  expect(useSettings.getState().retentionDays).toBe(366);
  expect(native.commands()).toMatchObject([
    { type: "setSettings", settings: { fuelWindow: 4, slipDeadZoneMs: 3 } },
  ]);
});

test("a reset that fails says so", async () => {
  fakeNativeSide({ reset_app_data: () => Promise.reject(new Error("permission denied")) });
  vi.stubGlobal("confirm", () => true);
  render(<AdvancedSection />);
  await userEvent.click(screen.getByText("Reset app data"));
  expect(useToasts.getState().toasts).toMatchObject([{ text: "permission denied", tone: "error" }]);
});

test.each([
  ["Screen 2", " ", { screens: ["1", " ", "3", "4"] }],
  ["Next screen", "{Escape}", { next: "Escape" }],
  ["Show and hide", "{Shift}o{Alt>}7", { overlayToggle: "Alt+7" }],
  ["Show and hide", "{Shift>}{Control>}p", { overlayToggle: "Ctrl+Shift+P" }],
  ["Show and hide", "{Escape}{Alt>}7", { overlayToggle: "Ctrl+Shift+O" }],
])("the shortcut %s takes %j", async (label, keys, shortcuts) => {
  fakeNativeSide();
  render(<ShortcutFields />);
  const user = userEvent.setup();
  await user.click(screen.getByLabelText(new RegExp(`^${label}`)));
  await user.keyboard(keys);
  expect(useSettings.getState().shortcuts).toMatchObject(shortcuts);
});

test("every screen of the dashboards is offered as the one to open first", () => {
  fakeNativeSide();
  showDocument(documentOf(), "gt7");
  render(<DashboardSection />);
  const choice = screen.getByLabelText(/^Default screen/) as HTMLSelectElement;
  expect([...choice.options].map(({ text }) => text)).toEqual([
    "Last screen used",
    ...[1, 2, 3, 4, 5, 6].map((n) => `${n} · Screen ${n}`),
  ]);
});
