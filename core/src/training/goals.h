#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "training/document.h"

// What the driver does with training goals. Calls from any threads take turns, and one that fails
// leaves the document as it was.
namespace corvane::training {

struct CreateGoal {
  std::string session_id;
  uint32_t zone = 0;
  std::string exercise;
};
JSON_RECORD(CreateGoal, (session_id, zone, exercise), refuse_unknown)

// What is absent stays as it is.
struct GoalPatch {
  std::string id;
  std::optional<GoalState> state;
  std::optional<std::string> notes;
};
JSON_RECORD(GoalPatch, (id, state, notes))

// In the order of their creation.
Result<std::vector<TrainingGoal>> training_goals(const Path& data_dir);

// The session's coaching report must advise that exercise for that zone. Asking again gives the
// goal that is there already.
Result<TrainingGoal> create_training_goal(const Path& data_dir, const CreateGoal& request);

Result<TrainingGoal> update_training_goal(const Path& data_dir, const GoalPatch& patch);

Status delete_training_goal(const Path& data_dir, std::string_view id);

// Nothing when the lap is no longer stored with a trace.
Result<std::optional<GoalSource>> training_goal_source(const Path& data_dir, std::string_view id);

}  // namespace corvane::training
