#include "export/channel_table.h"

#include <algorithm>

#include "base/text.h"
#include "normalized/channels.h"

namespace corvane::lap_export {
namespace {

constexpr size_t max_short_name_chars = 7;
constexpr size_t short_word_chars = 3;

struct WellKnownChannel {
  std::string_view id;
  std::string_view name;
  std::string_view short_name;
  std::string_view unit;  // Empty to keep the catalogue's.
  float scale = 1;
};

constexpr WellKnownChannel well_known_channels[] = {
    {"vehicle.speed", "Ground Speed", "Speed", "km/h", 3.6f},
    {"engine.rpm", "Engine RPM", "RPM"},
    {"transmission.gear", "Gear", "Gear"},
    {"inputs.throttle", "Throttle Pos", "Thr"},
    {"inputs.brake", "Brake Pos", "Brk"},
    {"inputs.clutch", "Clutch Pos", "Clutch"},
    {"inputs.steering", "Steering Pos", "Steer"},
    {"motion.gLateral", "G Force Lat", "GLat"},
    {"motion.gLongitudinal", "G Force Long", "GLong"},
    {"motion.gVertical", "G Force Vert", "GVert"},
    {analysis::lap_distance_channel, "Lap Distance", "LapDist", "m"},
};

// "Oil temperature" becomes "Oiltem".
std::string abbreviate(std::string_view label) {
  std::string spaced;
  for (const char32_t character : to_chars(label)) {
    append_char(spaced, is_alphanumeric(character) ? character : ' ');
  }
  const std::vector<std::string_view> words = split_words(spaced);
  std::string short_name;
  for (const std::string_view word : words) {
    short_name += words.size() == 1 ? word : first_chars(word, short_word_chars);
  }
  return std::string(first_chars(short_name, max_short_name_chars));
}

ExportChannel describe_channel(const std::string& id) {
  ExportChannel channel{.id = id, .name = id};
  if (const std::optional<size_t> slot = normalized::find_channel(id)) {
    const normalized::ChannelDef& definition = normalized::channels()[*slot];
    channel.name = definition.label;
    channel.unit = definition.unit;
  }
  const auto* known = std::ranges::find(well_known_channels, id, &WellKnownChannel::id);
  if (known == std::end(well_known_channels)) {
    channel.short_name = abbreviate(channel.name);
    return channel;
  }
  channel.name = known->name;
  channel.short_name = known->short_name;
  channel.scale = known->scale;
  if (!known->unit.empty()) {
    channel.unit = known->unit;
  }
  return channel;
}

}  // namespace

std::vector<ExportChannel> motec_channel_table(std::span<const analysis::TraceChannel> channels) {
  std::vector<ExportChannel> table;
  for (const analysis::TraceChannel& channel : channels) {
    table.push_back(describe_channel(channel.name));
  }
  return table;
}

}  // namespace corvane::lap_export
