import { describe, expect, it } from "vitest";
import type { CatalogLayout } from "@/bridge/methods/tracks";
import { droveIt, normalised, placeOf, placesOf } from "./catalogue";

const layout = (name: string, text: string, reverse = false): CatalogLayout => ({
  id: `${name}|${text}|${reverse}`,
  name,
  layout: text,
  reverse,
  lengthM: 5000,
  surveyed: false,
});

describe("track catalogue", () => {
  it.each([
    ["Spa - GP (reverse)", "GP", "Spa"],
    ["Brands Hatch Indy", "indy", "Brands Hatch"],
    ["Tsukuba Circuit (REVERSE)", "", "Tsukuba Circuit"],
    ["Monza", "Monza", "Monza"],
  ])("places %j (layout %j) at %j", (name, text, place) => {
    expect(placeOf({ name, layout: text })).toBe(place);
  });

  it("groups by place in order, the forward layout before its reverse", () => {
    const places = placesOf(
      [
        layout("Suzuka - West (reverse)", "West", true),
        layout("Suzuka - East", "East"),
        layout("Suzuka - West", "West"),
        layout("Autopolis", ""),
      ],
      "",
    );
    expect(places.map((place) => [place.name, place.layouts.map((found) => found.id)])).toEqual([
      ["Autopolis", ["Autopolis||false"]],
      [
        "Suzuka",
        [
          "Suzuka - East|East|false",
          "Suzuka - West|West|false",
          "Suzuka - West (reverse)|West|true",
        ],
      ],
    ]);
  });

  it("finds a layout by its name and layout text, without accents or case", () => {
    const layouts = [layout("Autódromo de Interlagos", "Full"), layout("Fuji", "GP")];
    expect(placesOf(layouts, " INTERLAGOS full").map((place) => place.name)).toEqual([
      "Autódromo de Interlagos",
    ]);
    expect(placesOf(layouts, "nowhere")).toEqual([]);
  });

  it.each([
    ["Spa", ["Spa-Francorchamps GP"], true],
    ["Circuit de Spa-Francorchamps", ["spa-francorchamps"], true],
    ["Monza", ["Spa"], false],
    ["Monza", [""], false],
  ])("%j was driven with the library %j: %s", (name, library, expected) => {
    expect(droveIt(name, library)).toBe(expected);
  });

  it("compares names without accents", () => {
    expect(normalised("  Nürburgring ")).toBe("nurburgring");
  });
});
