/*
 * Turns a sample into JSON text and back by way of RecordedSample, which has the fields of a
 * sample but writes its channels as pairs of id and number. Encoding skips channels without a
 * finite number. Decoding starts from an empty frame, fills in the channels it finds and then
 * removes the meta keys it does not know.
 */
#include "recorder/sample_codec.h"

#include <algorithm>
#include <cmath>

#include "base/json.h"
#include "normalized/channels.h"

namespace corvane::recorder {
namespace {

// A frame in its recorded form: only the channels that have a value.
struct SparseValues {
  normalized::NormalizedFrame frame = normalized::empty_frame();
};

void json_write(json::Writer& writer, const SparseValues& values) {
  const auto channels = normalized::channels();
  writer.begin_array();
  for (size_t slot = 0; slot < values.frame.size(); ++slot) {
    if (std::isfinite(values.frame[slot])) {
      // The frame and the catalogue share their slot order, so one index serves both. With 51.3 in
      // one slot and NaN in the others, a single pair is written.
      writer.value(std::pair(std::string_view(channels[slot].id), values.frame[slot]));
    }
  }
  writer.end_array();
}

Status json_read(const json::Value& value, SparseValues& values) {
  using Pairs = std::vector<std::pair<std::string, double>>;
  for (const auto& [id, number] : TRY(json::from_value<Pairs>(value))) {
    // An id that the catalogue lacks is skipped without an error. If an id occurs twice, the later
    // number wins.
    if (const auto slot = normalized::find_channel(id)) {
      values.frame[*slot] = number;
    }
  }
  return {};
}

// Text without `game_time_ms` or `standings` still decodes, whereas a missing `meta` refuses the
// whole sample.
struct RecordedSample {
  std::optional<double> game_time_ms;
  SparseValues values;
  games::SessionInput input;
  games::MetaList meta;
  std::optional<std::vector<games::CarStanding>> standings;
};
JSON_RECORD(RecordedSample, (game_time_ms, values, input, meta, standings), snake_case)

bool is_meta_key(std::string_view key) {
  return normalized::find_channel(key) ||
         std::ranges::count(games::meta_key::beyond_channels, key) > 0;
}

}  // namespace

std::string encode_sample(games::Sample sample) {
  return json::write(RecordedSample{.game_time_ms = sample.game_time_ms,
                                    .values = {sample.values},
                                    .input = std::move(sample.input),
                                    .meta = std::move(sample.meta),
                                    .standings = std::move(sample.standings)});
}

Result<games::Sample> decode_sample(std::string_view text) {
  auto recorded = json::read<RecordedSample>(text);
  if (!recorded) {
    return fail("invalid recording sample: {}", recorded.error());
  }
  // Filtering after the parse means that an unknown key costs only its own pair; the remaining
  // pairs keep their order.
  std::erase_if(recorded->meta, [](const auto& pair) { return !is_meta_key(pair.first); });
  return games::Sample{.game_time_ms = recorded->game_time_ms,
                       .values = recorded->values.frame,
                       .input = std::move(recorded->input),
                       .meta = std::move(recorded->meta),
                       .standings = std::move(recorded->standings)};
}

}  // namespace corvane::recorder
