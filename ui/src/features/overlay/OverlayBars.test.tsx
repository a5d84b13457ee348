// @vitest-environment jsdom
import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, expect, test } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { patchSettings, useSettings } from "@/settings/store";
import { setScreen } from "@/state/navigation";
import { OverlayBars } from "./OverlayBars";

beforeEach(() => useSettings.setState(useSettings.getInitialState()));

test("the game overlay bar shows the window, edits it and follows what the shell says", async () => {
  const native = fakeNativeSide({ overlay_state: () => ({ shown: false, editing: false }) });
  setScreen(4);
  render(<OverlayBars />);
  expect(
    screen.getByText(
      "Shown over the game on Windows, with a transparent background. The game must run borderless or windowed. Ctrl+Shift+O shows and hides it; Ctrl+Shift+E edits it over the game.",
    ),
  ).toBeTruthy();
  await userEvent.click(screen.getByText("Apply as overlay"));
  expect(native.sent("overlay_show")).toEqual([{ shown: true }]);

  act(() => dispatchEvent({ t: "overlay", d: { shown: true, editing: true } }));
  await userEvent.click(screen.getByText("Done"));
  expect(native.sent("overlay_edit")).toEqual([{ editing: false }]);
  await userEvent.click(screen.getByText("Turn overlay off"));
  expect(native.sent("overlay_show")).toEqual([{ shown: true }, { shown: false }]);
});

test("the stream overlay bar offers the address once the server runs, else the settings", async () => {
  fakeNativeSide({ overlay_status: () => ({ lanIp: null, port: 37850 }) });
  setScreen(5);
  const { unmount } = render(<OverlayBars />);
  expect(screen.getByText("Open Settings")).toBeTruthy();
  unmount();

  patchSettings("overlay", { enabled: true });
  render(<OverlayBars />);
  expect(await screen.findByText("Copy OBS address")).toBeTruthy();
  expect(screen.getByText(/^This screen goes to the stream/)).toBeTruthy();
});
