// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it } from "vitest";
import type { SessionCatalogEntry } from "@/bridge/methods/sessions";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { ProgressTab } from "./ProgressTab";

afterEach(cleanup);
beforeEach(() => setSettings({ language: "en" }));

function combination(id: string, carKey: string | null, trackKey: string | null) {
  const entry: SessionCatalogEntry = {
    id,
    carName: "Ferrari 296",
    trackName: "Monza",
    own: true,
    gameId: "acc",
    carKey,
    vehicleClassKey: null,
    vehicleClassName: null,
    trackKey,
    sessionType: "race",
    fuelUnit: "L",
    contextOrigin: "imported",
  };
  return entry;
}

// Sessions brought in from elsewhere may name a car or a track by a blank key, which the catalogue
// lists and both progress queries refuse.
it("offers only the combinations that name a car and a track", async () => {
  const native = fakeNativeSide({
    session_catalog: () => [
      combination("blank car", "", "acc:track:monza"),
      combination("blank track", "acc:car:ferrari 296", "  "),
      combination("named", "acc:car:ferrari 296", "acc:track:monza"),
    ],
    session_progress: ({ carKey, trackKey }) => {
      if (!carKey.trim() || !trackKey.trim()) {
        throw new Error("Query is not read-only");
      }
      return { sessions: [] };
    },
  });
  render(<ProgressTab />);
  await screen.findByText("No eligible sessions in this period.");
  await answersArrived();

  expect(native.sent("session_progress").map(({ carKey, trackKey }) => [carKey, trackKey])).toEqual(
    [["acc:car:ferrari 296", "acc:track:monza"]],
  );
  expect(screen.getAllByRole("option")).toHaveLength(1);
});

it("says that there is nothing to follow when no combination names a car and a track", async () => {
  const native = fakeNativeSide({
    session_catalog: () => [combination("no track", "acc:car:ferrari 296", "")],
  });
  render(<ProgressTab />);
  await screen.findByText(/Drive and identify a car and layout/);
  expect(native.sent("session_progress")).toEqual([]);
});
