/** Where a library item says its data comes from, for the game being edited. */
import { capabilitiesOf, provenanceInGame } from "@/telemetry/games";
import { channelById, type Provenance } from "@/telemetry/registry";
import type { Binding } from "../../widgets/binding";

const STRONGEST_FIRST: readonly Provenance[] = ["DERIVED", "DIRECT", "SYSTEM"];

/**
 * Games with packet variants are described by the catalogue itself. Another game may send what
 * GT7 has to work out, so there the strongest provenance of the channels in that game is shown.
 */
export function shownProvenance(binding: Binding, game: string): Provenance {
  const channels = binding.channels.flatMap((id) => channelById(id) ?? []);
  if (capabilitiesOf(game).packets || channels.length === 0) {
    return binding.provenance;
  }
  const found = new Set(channels.map((channel) => provenanceInGame(channel, game)));
  return STRONGEST_FIRST.find((provenance) => found.has(provenance)) ?? binding.provenance;
}
