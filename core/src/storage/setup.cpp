/*
 * Reads setups back from their stored JSON and decides which ones are acceptable. Both
 * parse_stored functions go through read_bounded, which limits the size before any parsing, and
 * then through SavedSetup::validate, so a setup they return has met the limits below.
 * matches_session answers a separate question: whether a setup fits a given session.
 */
#include "storage/setup.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "base/json.h"
#include "base/text.h"

namespace corvane::storage {
namespace {

constexpr size_t max_stored_bytes = 65'536;
constexpr size_t max_id_chars = 512;
constexpr size_t max_name_chars = 120;
constexpr size_t max_notes_chars = 2000;
constexpr size_t max_context_key_chars = 256;
constexpr size_t max_context_name_chars = 240;
constexpr size_t max_parameters = 64;
constexpr size_t max_parameter_key_chars = 80;
constexpr size_t max_unit_chars = 20;
constexpr double max_magnitude = 1e9;

bool fits_on_a_line(std::string_view text, size_t max_chars) {
  return char_count(text) <= max_chars && !has_controls(text);
}

// Text of spaces alone is refused here but passes fits_on_a_line, so a parameter may have an empty
// unit but not an empty key.
bool valid_text(std::string_view text, size_t max_chars) {
  return !is_blank(text) && fits_on_a_line(text, max_chars);
}

bool valid_context_key(std::string_view key, games::GameId game, std::string_view kind) {
  return valid_text(key, max_context_key_chars) &&
         key.starts_with(fmt::format("{}:{}:", json::name_of(game), kind));
}

// Keys are compared folded, so "Camber" and " camber " count as duplicates and the whole list
// fails. A NaN value fails too, as its comparison with the limit is false.
bool valid_parameters(const std::vector<SetupParameter>& parameters) {
  std::set<std::string> keys;
  const auto is_valid = [&](const SetupParameter& parameter) {
    return valid_text(parameter.key, max_parameter_key_chars) &&
           keys.insert(parameter.folded_key()).second &&
           std::abs(parameter.value) <= max_magnitude &&
           fits_on_a_line(parameter.unit, max_unit_chars);
  };
  return !parameters.empty() && parameters.size() <= max_parameters &&
         std::ranges::all_of(parameters, is_valid);
}

template <typename Record>
Result<Record> read_bounded(std::string_view text) {
  if (text.size() > max_stored_bytes) {
    return fail("setup data is too large");
  }
  return json::read<Record>(text);
}

}  // namespace

std::string SetupParameter::folded_key() const {
  return to_lower(trim(key));
}

Result<SavedSetup> SavedSetup::parse_stored(std::string_view text) {
  SavedSetup setup = TRY(read_bounded<SavedSetup>(text));
  if (!setup.validate()) {
    return fail("invalid saved setup");
  }
  return setup;
}

bool SavedSetup::validate() const {
  // Notes are limited in length only: unlike the names, they may be blank or span several lines.
  return valid_text(id, max_id_chars) && valid_text(name, max_name_chars) &&
         char_count(notes) <= max_notes_chars && valid_text(car_name, max_context_name_chars) &&
         valid_context_key(car_key, game_id, "car") &&
         (!track_key || valid_context_key(*track_key, game_id, "track")) &&
         (!track_name || valid_text(*track_name, max_context_name_chars)) &&
         valid_parameters(parameters);
}

bool SavedSetup::matches_session(const games::SessionContext& context) const {
  // A setup with a track key never matches a session whose layout is unknown.
  return context.game_id == game_id && context.car_key == car_key &&
         (!track_key || context.track_key == track_key);
}

Result<SessionSetup> SessionSetup::parse_stored(std::string_view text) {
  SessionSetup attached = TRY(read_bounded<SessionSetup>(text));
  if (!attached.setup.validate()) {
    return fail("invalid session setup");
  }
  return attached;
}

}  // namespace corvane::storage
