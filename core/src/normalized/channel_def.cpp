/*
 * Turns the text of the channel catalogue into one flat list of channels. An entry without `each`
 * gives one channel. An entry with it gives one channel per member of the series it names, with
 * the member's texts put in place of the placeholders. The list keeps the order of the file and,
 * within an entry, that of the series' members; positions in it become the slots of the frame.
 */
#include "normalized/channel_def.h"

#include <algorithm>
#include <map>

#include "base/json.h"
#include "base/text.h"

namespace corvane::normalized {
namespace {

// The text for each placeholder.
using SeriesMember = std::map<std::string, std::string>;

struct Series {
  std::string name;
  std::vector<SeriesMember> members;
};
JSON_RECORD(Series, (name, members))

struct Entry {
  ChannelDef channel;
  std::optional<std::string> each;
  std::string games;
};
JSON_RECORD(Entry, (channel, each, games), flattened("channel"))

struct ChannelFile {
  std::vector<Series> series;
  std::vector<Entry> channels;
};
JSON_RECORD(ChannelFile, (series, channels))

ChannelDef spell_out(const Entry& entry, const SeriesMember& member) {
  ChannelDef channel = entry.channel;
  channel.games = entry.games;
  for (std::string* text : {&channel.id, &channel.label, &channel.label_pt, &channel.description}) {
    // Only these four texts take placeholders; the category, unit, formula and labels stay as
    // written. A member {"w": "fl"} turns "x.{w}" into "x.fl".
    for (const auto& [placeholder, value] : member) {
      *text = replace_all(*text, "{" + placeholder + "}", value);
    }
  }
  return channel;
}

}  // namespace

Result<std::vector<ChannelDef>> read_channel_file(std::string_view text) {
  const ChannelFile file = TRY(json::read<ChannelFile>(text));
  std::vector<ChannelDef> channels;
  for (const Entry& entry : file.channels) {
    if (!entry.each) {
      channels.push_back(spell_out(entry, {}));
      continue;
    }
    const auto series = std::ranges::find(file.series, *entry.each, &Series::name);
    if (series == file.series.end()) {
      return fail("{}: no series is named {}", entry.channel.id, *entry.each);
    }
    // A series without members adds no channel and is no error.
    for (const SeriesMember& member : series->members) {
      channels.push_back(spell_out(entry, member));
    }
  }
  return channels;
}

}  // namespace corvane::normalized
