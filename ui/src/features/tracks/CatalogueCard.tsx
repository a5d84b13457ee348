import { useState } from "react";
import { currentBridge, tryRequest } from "@/bridge/bridge";
import { Badge, Card, Heading, Hint, SearchInput, tipAttributes } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { useReply } from "@/state/useReply";
import { droveIt, normalised, placesOf } from "./catalogue";

interface CatalogueCardProps {
  gameId: string;
  /** Grows after every update of the maps, so that the catalogue is read again. */
  version: number;
  libraryNames: readonly string[];
}

/** Every circuit and layout the app knows for the game; hidden while it knows none. */
export function CatalogueCard({ gameId, version, libraryNames }: CatalogueCardProps) {
  const t = useT();
  const locale = localeOf(useLanguage());
  const [search, setSearch] = useState("");
  const catalogue = useReply(
    async () =>
      currentBridge().kind === "none"
        ? null
        : ((await tryRequest("track_catalog", { game: gameId })) ?? null),
    [gameId],
    version,
  ).data;
  if (!catalogue || (catalogue.layouts.length === 0 && catalogue.circuits.length === 0)) {
    return null;
  }
  const km = (lengthM: number) =>
    `${(lengthM / 1000).toLocaleString(locale, { minimumFractionDigits: 2, maximumFractionDigits: 2 })} km`;
  const gt7 = catalogue.layouts.length > 0;
  const places = gt7 ? placesOf(catalogue.layouts, search) : [];
  const wanted = normalised(search);
  const circuits = gt7
    ? []
    : catalogue.circuits
        .filter((circuit) => normalised(circuit.name).includes(wanted))
        .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const allPlaces = gt7 ? placesOf(catalogue.layouts, "") : [];
  const drove = (name: string) =>
    droveIt(name, libraryNames) && <Badge tone="ok">{t("tracks.catalog.drove")}</Badge>;
  return (
    <Card>
      <Heading>{t("tracks.catalog.title")}</Heading>
      <SearchInput value={search} onChange={setSearch} placeholder={t("tracks.catalog.search")} />
      {gt7 ? (
        <Hint>
          {t("tracks.catalog.summary", {
            places: allPlaces.length,
            layouts: catalogue.layouts.length,
            surveyed: catalogue.layouts.filter((found) => found.surveyed).length,
          })}
        </Hint>
      ) : (
        <Hint {...tipAttributes(t("tracks.catalog.worldHint"))}>
          {t("tracks.catalog.world", { n: catalogue.circuits.length })}
        </Hint>
      )}
      {places.length === 0 && circuits.length === 0 && <Hint>{t("tracks.catalog.none")}</Hint>}
      {places.map((place) => (
        <div key={place.name} className="catalog-place">
          <div className="catalog-place-name">
            <strong>{place.name}</strong> {drove(place.name)}
          </div>
          <div className="row">
            {place.layouts.map((found) => (
              <span
                key={found.id}
                className={found.surveyed ? "catalog-layout surveyed" : "catalog-layout"}
                {...tipAttributes(
                  t(found.surveyed ? "tracks.catalog.surveyedTip" : "tracks.catalog.lineTip"),
                )}
              >
                {found.layout || place.name}
                {found.reverse && ` · ${t("tracks.catalog.reverse")}`} · {km(found.lengthM)}
              </span>
            ))}
          </div>
        </div>
      ))}
      {circuits.length > 0 && (
        <div className="row">
          {circuits.map((circuit) => (
            <span key={circuit.id} className="catalog-layout">
              {circuit.name} {drove(circuit.name)}
            </span>
          ))}
        </div>
      )}
    </Card>
  );
}
