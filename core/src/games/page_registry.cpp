/*
 * Builds the JSON text of the page's registry from the channel table, the game catalogue and an
 * embedded list of unavailable channels. The records above the function only give that text its
 * shape.
 */
#include "games/page_registry.h"

#include "base/embedded.h"
#include "base/json.h"
#include "games/catalog.h"
#include "normalized/channels.h"

namespace corvane::games {

CORVANE_EMBEDDED(unavailable_json)

namespace {

struct PageGame {
  GameInfo info;
  std::vector<std::string> channels;
  std::vector<std::string> direct;
};
JSON_RECORD(PageGame, (info, channels, direct), flattened("info"))

struct UnavailableChannel {
  std::string id;
  std::string category;
  std::string label;
  std::string label_pt;
  std::vector<std::string> keywords;
  normalized::Provenance provenance = normalized::Provenance::unavailable;
  std::string reason;
  std::string reason_pt;
};
JSON_RECORD(UnavailableChannel,
            (id, category, label, label_pt, keywords, provenance, reason, reason_pt),
            defaulted("provenance"))

struct InterfaceRegistry {
  // Borrowed, not copied: the channel table must outlive the registry, which is written out before
  // the function returns.
  std::span<const normalized::ChannelDef> channels;
  std::vector<PageGame> games;
  std::string generated_by;
  std::vector<UnavailableChannel> unavailable;
};
JSON_RECORD(InterfaceRegistry, (channels, games, generated_by, unavailable))

PageGame with_channels(const GameInfo& info) {
  PageGame game{.info = info};
  // A slot is both the index into the channel table and the number that the two queries take, so
  // the ids come out in table order. The queries are independent, and a channel may land in both
  // lists.
  for (size_t slot = 0; slot < normalized::channel_count; ++slot) {
    const std::string& id = normalized::channels()[slot].id;
    if (provides(info.id, slot)) {
      game.channels.push_back(id);
    }
    if (sends(info.id, slot)) {
      game.direct.push_back(id);
    }
  }
  return game;
}

}  // namespace

Result<std::string> page_registry() {
  InterfaceRegistry registry{.channels = normalized::channels(),
                             .generated_by = "corvane-devtools gen-registry"};
  // An embedded list that cannot be read ends the function here with its error, before any game is
  // added.
  registry.unavailable =
      TRY(json::read<std::vector<UnavailableChannel>>(as_text(unavailable_json())));
  for (const GameInfo& info : catalog()) {
    registry.games.push_back(with_channels(info));
  }
  return json::write(registry, json::Writer::Layout::indented) + "\n";
}

}  // namespace corvane::games
