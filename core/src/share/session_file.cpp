#include "share/session_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/text.h"

namespace corvane::share {
namespace {

constexpr size_t max_text_chars = 120;

// Two thousand for each lap, which is far more than any summary has.
constexpr size_t max_values = max_session_file_laps * 2000;

// A real file is nearly all base64. One of tiny values would take gigabytes once parsed.
bool is_too_large(std::string_view text) {
  const auto precedes_value = [](char c) { return c == ',' || c == '[' || c == '{'; };
  return text.size() > max_session_file_bytes ||
         std::cmp_greater(std::ranges::count_if(text, precedes_value), max_values);
}

// In this format a repeated member counts once, with its last value; records would refuse it.
void drop_repeated_members(json::Value& value) {
  if (json::Array* const items = value.as_array()) {
    std::ranges::for_each(*items, drop_repeated_members);
  } else if (json::Object* const members = value.as_object()) {
    std::ranges::reverse(*members);
    std::ranges::stable_sort(*members, {}, &json::Member::name);
    members->erase(std::ranges::unique(*members, {}, &json::Member::name).begin(), members->end());
    std::ranges::for_each(*members, drop_repeated_members, &json::Member::value);
  }
}

// The two blobs of one lap, as base64.
struct LapBlobs {
  std::optional<std::string> samples;
  std::optional<std::string> trace;
};

// A member that is a text becomes null, which reads as absent; any other is left for the reader.
std::optional<std::string> take_text(json::Value* member) {
  std::string* const text = member ? member->as_string() : nullptr;
  if (!text) {
    return std::nullopt;
  }
  std::string taken = std::move(*text);
  *member = json::Value();
  return taken;
}

// The blobs are nearly all of a file, so they are moved out of the document rather than copied.
std::vector<LapBlobs> take_blobs(json::Value& document) {
  std::vector<LapBlobs> blobs;
  json::Value* const laps = document.find("laps");
  json::Array* const items = laps ? laps->as_array() : nullptr;
  if (!items) {
    return blobs;
  }
  for (json::Value& lap : *items) {
    json::Array* const fields = lap.as_array();
    const auto field = [&](size_t index, std::string_view name) {
      if (fields) {
        return index < fields->size() ? &(*fields)[index] : nullptr;
      }
      return lap.find(name);
    };
    blobs.push_back({take_text(field(1, "samples")), take_text(field(2, "trace"))});
  }
  return blobs;
}

// In the array form a summary may end early only after `setup`, which must be given, as null when
// the lap has none. The summary's own reader would also let `hasTrace` and `setup` go missing.
constexpr size_t min_summary_fields = 17;

bool has_short_summary(const json::Value& document) {
  const json::Array* const laps = document["laps"].as_array();
  return laps && std::ranges::any_of(*laps, [](const json::Value& lap) {
           const json::Array* const fields = (lap.as_array() ? lap[0] : lap["summary"]).as_array();
           return fields && fields->size() < min_summary_fields;
         });
}

// A summary reads a null figure as NaN, a leniency meant for our own store only.
bool has_every_figure(const FileLap& lap) {
  const session::LapSummary& summary = lap.summary;
  const auto is_number = [](double figure) { return !std::isnan(figure); };
  const std::array figures{summary.time_ms,     summary.avg_speed,    summary.max_speed,
                           summary.braking_pct, summary.coasting_pct, summary.full_throttle_pct};
  return std::ranges::all_of(figures, is_number) &&
         (!summary.setup ||
          std::ranges::all_of(*summary.setup, is_number, &games::SetupItem::value));
}

}  // namespace

Result<SessionFile> read_session_file(std::string_view text) {
  if (is_too_large(text)) {
    return fail(session_file_too_large);
  }
  json::Value document = json::parse(text).value_or(json::Value());
  if (document["format"] != json::Value(session_file_format)) {
    return fail("not a Corvane session file");
  }
  const std::optional<uint64_t> version = document["version"].as_uint64();
  if (!version || *version > session_file_version) {
    return fail("this session file is from a newer version of the app: update it to open the file");
  }
  drop_repeated_members(document);
  if (has_short_summary(document)) {
    return fail("the session file is damaged");
  }
  std::vector<LapBlobs> blobs = take_blobs(document);
  Result<SessionFile> file = json::from_value<SessionFile>(document);
  if (!file || !std::ranges::all_of(file->laps, has_every_figure)) {
    return fail("the session file is damaged");
  }
  for (size_t i = 0; i < file->laps.size(); ++i) {
    file->laps[i].samples = std::move(blobs[i].samples);
    file->laps[i].trace = std::move(blobs[i].trace);
  }
  if (file->laps.empty() || file->laps.size() > max_session_file_laps) {
    return fail("the session file has no laps");
  }
  return file;
}

std::string clean_text(std::string_view text) {
  return std::string(trim(first_chars(without_controls(text), max_text_chars)));
}

}  // namespace corvane::share
