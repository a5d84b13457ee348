/** Which channels a picker offers, and how each is marked. */
import { pick, type TextPair } from "@/i18n";
import { capabilitiesOf, gameProvides, provenanceInGame } from "@/telemetry/games";
import { CHANNELS, PACKET_LABEL, type ChannelDef, type ChannelKind } from "@/telemetry/registry";
import { CATEGORY_NAMES } from "../../widgets/catalogue/categories";

/** The headings of the channel categories, which are the widget categories and these. */
const CATEGORY_HEADINGS: Readonly<Record<string, TextPair>> = {
  ...CATEGORY_NAMES,
  "Car setup": { en: "Car setup", pt: "Ajustes do carro" },
  Weather: { en: "Weather", pt: "Clima" },
};

export interface ChoiceFilter {
  game: string;
  /** Absent allows every kind. */
  kinds?: readonly ChannelKind[];
  /** Always offered, whatever the filter says, so that the chosen one stays visible. */
  current: string;
  showSingleSource: boolean;
  query: string;
}

/** In catalogue order: what the game sends, of the allowed kinds, that the query finds. */
export function channelChoices(filter: ChoiceFilter): ChannelDef[] {
  const { game, kinds, current, showSingleSource } = filter;
  const query = filter.query.trim().toLowerCase();
  return CHANNELS.filter(
    (channel) =>
      (channel.id === current ||
        (gameProvides(game, channel.id) &&
          (!kinds || kinds.includes(channel.kind)) &&
          (showSingleSource || channel.verification === "verified"))) &&
      (query === "" ||
        [channel.id, channel.label, channel.labelPt, channel.category].some((text) =>
          text.toLowerCase().includes(query),
        )),
  );
}

/** "D" for what comes from the game or is worked out from it, "S" for the program's own. */
export function provenanceLetter(channel: ChannelDef, game: string): "D" | "S" {
  return provenanceInGame(channel, game) === "SYSTEM" ? "S" : "D";
}

/** The packet a channel needs, for games that send several; nothing when the first will do. */
export function packetMark(channel: ChannelDef, game: string): string | null {
  if (!capabilitiesOf(game).packets || channel.requires === "packet.A") {
    return null;
  }
  return PACKET_LABEL[channel.requires].replace(/^Packet /, "");
}

/** The heading over a run of channels of one category, in the interface language. */
export function categoryHeading(category: string, language: string): string {
  const heading = CATEGORY_HEADINGS[category];
  return heading ? pick(heading, language) : category;
}
