#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/json/describe.h"
#include "games/context.h"

// The training document, "training.json": the exercises that the driver has chosen to practise.
namespace corvane::training {

inline constexpr uint32_t document_version = 1;
inline constexpr size_t max_document_bytes = size_t{1024} * 1024;
inline constexpr size_t max_goals = 200;
inline constexpr size_t max_notes_chars = 2000;

enum class GoalState : uint8_t { planned, practicing, completed };
JSON_ENUM(GoalState, "planned", "practicing", "completed")

// The pass to learn from: the lap that was fastest through the goal's zone.
struct GoalSource {
  std::string session_id;
  std::string lap_id;
  int32_t lap = 0;
  double time_ms = 0;
  double fraction = 0;  // Of the lap, where it braked for the zone.
};
JSON_RECORD(GoalSource, (session_id, lap_id, lap, time_ms, fraction))

// A goal outlives its session, so it keeps its own copy of the session's names and context.
struct TrainingGoal {
  std::string id;
  uint32_t zone = 0;     // Of the session's coaching report.
  std::string exercise;  // The kind of the report's finding.
  GoalSource source;
  GoalState state = GoalState::planned;
  std::string notes;
  std::string car_name;
  std::string track_name;
  games::SessionContext context;
  int64_t created_ms = 0;
  int64_t updated_ms = 0;
};
JSON_RECORD(TrainingGoal, (id, zone, exercise, source, state, notes, car_name, track_name, context,
                           created_ms, updated_ms))

struct TrainingDocument {
  uint32_t version = document_version;
  std::vector<TrainingGoal> goals;
};
JSON_RECORD(TrainingDocument, (version, goals))

// Whether a finding of this kind can be practised.
bool is_exercise(std::string_view kind);

bool is_valid(const GoalSource& source);

// Refuses a text that is too large, that does not read, or that breaks a rule of the document.
Result<TrainingDocument> parse_training(std::string_view text);

// Whoever loads in order to save holds the PathLock of this path from before the one to after the
// other.
Path document_path(const Path& data_dir);

// A missing document is an empty one. A damaged one is an error, so that it is never written over.
Result<TrainingDocument> load_training(const Path& data_dir);

// Whether an error of `load_training` says that the document is damaged (too large, or not a
// training document) rather than out of reach.
bool is_damage(std::string_view load_error);

// Refuses a document that could not be loaded again.
Status save_training(const Path& data_dir, const TrainingDocument& document);

}  // namespace corvane::training
