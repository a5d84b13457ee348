// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { answersArrived, fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { CatalogueCard } from "./CatalogueCard";

afterEach(cleanup);

const layout = (id: string, name: string, text: string, surveyed = false) => ({
  id,
  name,
  layout: text,
  reverse: false,
  lengthM: 7004,
  surveyed,
});

it("lists GT7's layouts by place and finds them by name", async () => {
  setSettings({ language: "en" });
  const side = fakeNativeSide({
    track_catalog: () => ({
      layouts: [layout("a", "Spa - GP", "GP", true), layout("b", "Fuji - Short", "Short")],
      circuits: [],
    }),
  });
  render(<CatalogueCard gameId="gt7" version={0} libraryNames={["Spa-Francorchamps"]} />);
  expect(
    await screen.findByText(
      "2 tracks · 2 layouts · 1 with the full map (limits, kerbs and run-off)",
    ),
  ).toBeTruthy();
  expect(side.sent("track_catalog")).toEqual([{ game: "gt7" }]);
  expect(screen.getAllByText("You drove it")).toHaveLength(1);
  fireEvent.change(screen.getByPlaceholderText("Search tracks"), { target: { value: "zzz" } });
  expect(screen.getByText("No track with that name.")).toBeTruthy();
});

it("is hidden while the game has no catalogue", async () => {
  setSettings({ language: "en" });
  const side = fakeNativeSide({ track_catalog: () => ({ layouts: [], circuits: [] }) });
  const { container } = render(<CatalogueCard gameId="f1" version={0} libraryNames={[]} />);
  await answersArrived();
  expect(side.sent("track_catalog")).toHaveLength(1);
  expect(container.textContent).toBe("");
});
