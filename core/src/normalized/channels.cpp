/*
 * Finds a channel's slot by its id through a hash map built on the first call. The keys are views
 * into the table behind `channels()`, which outlives the map's use.
 */
#include "normalized/channels.h"

#include <unordered_map>

// channels() is generated.
namespace corvane::normalized {

std::optional<size_t> find_channel(std::string_view id) {
  static const auto slots = [] {
    std::unordered_map<std::string_view, size_t> by_id;
    for (const ChannelDef& channel : channels()) {
      // The size before the insertion is the channel's position, which holds as long as the ids
      // are distinct.
      by_id.emplace(channel.id, by_id.size());
    }
    return by_id;
  }();
  const auto found = slots.find(id);
  return found == slots.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace corvane::normalized
