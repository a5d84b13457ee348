import type { CatalogLayout } from "@/bridge/methods/tracks";

export interface Place {
  name: string;
  layouts: CatalogLayout[];
}

/** Without accents, in lower case and trimmed, for comparing names. */
export function normalised(text: string): string {
  return text.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase().trim();
}

const REVERSE_MARK = / \(reverse\)$/i;

export function placeOf({ name, layout }: Pick<CatalogLayout, "name" | "layout">): string {
  let place = name.replace(REVERSE_MARK, "");
  const hyphen = place.indexOf(" - ");
  if (hyphen >= 0) {
    place = place.slice(0, hyphen);
  }
  if (layout && place.toLowerCase().endsWith(` ${layout.toLowerCase()}`)) {
    place = place.slice(0, place.length - layout.length - 1);
  }
  return place;
}

const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** The layouts that match the search, by place; each place's forward layout before its reverse. */
export function placesOf(layouts: readonly CatalogLayout[], search: string): Place[] {
  const wanted = normalised(search);
  const places = new Map<string, CatalogLayout[]>();
  for (const layout of layouts) {
    if (normalised(`${layout.name} ${layout.layout}`).includes(wanted)) {
      const place = placeOf(layout);
      places.set(place, [...(places.get(place) ?? []), layout]);
    }
  }
  return [...places]
    .map(([name, found]) => ({
      name,
      layouts: found.sort(
        (a, b) => byText(a.layout, b.layout) || Number(a.reverse) - Number(b.reverse),
      ),
    }))
    .sort((a, b) => byText(a.name, b.name));
}

/** Whether one of the driver's own tracks carries the name, or the name carries it. */
export function droveIt(name: string, libraryNames: readonly string[]): boolean {
  const place = normalised(name);
  return libraryNames.some((own) => {
    const track = normalised(own);
    return track !== "" && place !== "" && (track.includes(place) || place.includes(track));
  });
}
