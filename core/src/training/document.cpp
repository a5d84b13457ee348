/*
 * Reads, checks and writes the driver's training goals as one JSON document. Loading and saving
 * both go through parse_training, so they share one set of rules. Load errors are narrowed to two
 * fixed texts when the content is at fault, and is_damage recognises damage by comparing against
 * those texts.
 */
#include "training/document.h"

#include <algorithm>
#include <set>

#include "appdata/atomic_write.h"
#include "appdata/layout.h"
#include "base/json.h"
#include "base/text.h"

namespace corvane::training {
namespace {

constexpr int backup_copies = 1;

constexpr const char* too_large = "training data is too large";
constexpr const char* invalid_data = "unsupported or invalid training data";

// A goal whose exercise is not listed here makes the whole document invalid, so removing an entry
// makes saved documents that use it unreadable.
constexpr auto exercises = std::to_array<std::string_view>({
    "lockups",
    "brakeLater",
    "sectionLoss",
    "brakeEarlier",
    "lessCoasting",
    "carryMoreSpeed",
    "earlierThrottle",
    "fasterBrakeBuild",
    "harderInitialBrake",
    "inconsistentBrakePoint",
});

bool is_sound(const TrainingGoal& goal) {
  return !is_blank(goal.id) && goal.zone > 0 && is_exercise(goal.exercise) &&
         is_valid(goal.source) && char_count(goal.notes) <= max_notes_chars;
}

bool is_sound(const TrainingDocument& document) {
  // The views point into the goals' own ids, which outlive this set. A repeated id makes insert
  // report false and fails the document.
  std::set<std::string_view> ids;
  return document.version == document_version && document.goals.size() <= max_goals &&
         std::ranges::all_of(document.goals, [&](const TrainingGoal& goal) {
           return is_sound(goal) && ids.insert(goal.id).second;
         });
}

}  // namespace

bool is_exercise(std::string_view kind) {
  return std::ranges::find(exercises, kind) != exercises.end();
}

// Both ends of the fraction are allowed. A NaN time or fraction fails, since every comparison with
// NaN is false.
bool is_valid(const GoalSource& source) {
  return !is_blank(source.session_id) && !is_blank(source.lap_id) && source.time_ms > 0 &&
         source.fraction >= 0 && source.fraction <= 1;
}

Result<TrainingDocument> parse_training(std::string_view text) {
  // Exactly 1,048,576 bytes still pass.
  if (text.size() > max_document_bytes) {
    return fail(too_large);
  }
  TrainingDocument document = TRY(json::read<TrainingDocument>(text));
  if (!is_sound(document)) {
    return fail(invalid_data);
  }
  return document;
}

Path document_path(const Path& data_dir) {
  return data_dir / appdata::training_file;
}

Result<TrainingDocument> load_training(const Path& data_dir) {
  const Path path = document_path(data_dir);
  if (!path_exists(path)) {
    return TrainingDocument{};
  }
  const Result<std::string> text = read_file(path, max_document_bytes);
  if (!text) {
    // The reader's own size error is translated so that is_damage knows it; other read errors keep
    // their text and so do not count as damage.
    return fail(text.error() == file_too_large ? too_large : text.error());
  }
  Result<TrainingDocument> document = parse_training(*text);
  if (!document) {
    // Replaces the JSON reader's message, which is_damage would not recognise.
    return fail(invalid_data);
  }
  return document;
}

bool is_damage(std::string_view load_error) {
  return load_error == too_large || load_error == invalid_data;
}

Status save_training(const Path& data_dir, const TrainingDocument& document) {
  const std::string text = json::write(document);
  // Parsing the text just produced applies the size limit and every goal rule to what would be
  // stored, and a failure returns before the file is touched.
  TRY(parse_training(text));
  // A damaged document that a restore replaces is set aside, not kept as the copy.
  return appdata::write_atomic(
      document_path(data_dir), text, backup_copies,
      [](std::string_view previous) { return parse_training(previous).has_value(); });
}

}  // namespace corvane::training
