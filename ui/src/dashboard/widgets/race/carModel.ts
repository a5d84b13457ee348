import { carDisplayName } from "@/telemetry/wording";

/** The car's name without the year and the maker in front, which the widget shows by itself. */
export function carModel(carName: string, maker: string, language: string): string {
  const withoutYear = carName.replace(/^\d{4}\s+/, "");
  const startsWithMaker = maker !== "" && withoutYear.toLowerCase().startsWith(maker.toLowerCase());
  const model = startsWithMaker ? withoutYear.slice(maker.length).replace(/^[\s_-]+/, "") : "";
  return model || carDisplayName(carName, language);
}
