// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { MetadataForm } from "./MetadataForm";

afterEach(cleanup);

const row = {
  id: "s1",
  title: "",
  notes: "",
  status: "closed",
  gameId: "gt7",
  carName: "911 RSR (991) '17",
  trackName: "Unknown Track",
  sessionType: "practice",
  excludedFromStats: false,
} as StoredSession;

it("offers an unknown track as an empty field in the driver's words and keeps it on save", async () => {
  setSettings({ language: "pt-BR" });
  const native = fakeNativeSide();
  render(<MetadataForm row={row} catalog={[]} onSaved={() => undefined} />);
  const track = screen.getByPlaceholderText("Pista não identificada") as HTMLInputElement;
  expect(track.value).toBe("");
  expect(screen.getByDisplayValue("911 RSR (991) '17")).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "Salvar" }));
  await waitFor(() =>
    expect(native.sent("update_session_metadata")).toEqual([
      { sessionId: "s1", patch: { title: "", notes: "", excludedFromStats: false } },
    ]),
  );
  fireEvent.change(track, { target: { value: "Spa" } });
  fireEvent.click(screen.getByRole("button", { name: "Salvar" }));
  await waitFor(() =>
    expect(native.sent("update_session_metadata")[1]?.patch).toMatchObject({ trackName: "Spa" }),
  );
});
