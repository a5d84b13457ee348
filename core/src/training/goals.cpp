/*
 * Turns the advice of a session's coaching report into goals and keeps them in one document per
 * data folder. Creating a goal reads the store and the report through plan_goal and best_pass; the
 * other calls start from the saved document. Each public function holds the document's lock from
 * before its load until it returns. Changes are made to a loaded copy and saved as the last step
 * that can fail, so an earlier error leaves the file alone.
 */
#include "training/goals.h"

#include <algorithm>

#include "analysis/report.h"
#include "base/clock.h"
#include "base/path_lock.h"
#include "base/text.h"
#include "base/uuid.h"
#include "storage/laps.h"
#include "storage/sessions.h"

namespace corvane::training {
namespace {

constexpr uint32_t min_valid_laps = 2;

using Goals = std::vector<TrainingGoal>;

// The iterator points into the caller's vector, so it can be edited through or erased, but it does
// not outlive a change of the vector's size.
Result<Goals::iterator> find_goal(Goals& goals, std::string_view id) {
  const auto goal = std::ranges::find(goals, id, &TrainingGoal::id);
  if (goal == goals.end()) {
    return fail("goal not found");
  }
  return goal;
}

// One finding must match both exercise and zone: advice to brake later in zone 1 does not allow
// that goal in zone 2.
bool advises(const analysis::CoachingReport& report, const CreateGoal& request) {
  return report.valid_laps >= min_valid_laps && is_exercise(request.exercise) &&
         std::ranges::any_of(report.findings, [&](const analysis::Finding& finding) {
           return finding.kind == request.exercise && finding.zone == request.zone;
         });
}

Result<GoalSource> best_pass(const analysis::CoachingReport& report, const CreateGoal& request) {
  const auto zone = std::ranges::find(report.zones, request.zone, &analysis::ReportZone::zone);
  if (zone == report.zones.end()) {
    return fail("zone not found");
  }
  if (!advises(report, request)) {
    return fail("exercise is unavailable for this session");
  }
  const auto lap = std::ranges::find(report.laps, zone->best_lap_id, &analysis::LapLoss::lap_id);
  if (lap == report.laps.end()) {
    return fail("reference lap not found");
  }
  // The source below dereferences this optional, so it has to be tested first.
  if (!zone->best_start_fraction) {
    return fail("section unavailable");
  }
  GoalSource source{.session_id = request.session_id,
                    .lap_id = lap->lap_id,
                    .lap = static_cast<int32_t>(lap->lap),
                    .time_ms = lap->time_ms,
                    .fraction = *zone->best_start_fraction};
  if (!is_valid(source)) {
    return fail("invalid exercise source");
  }
  return source;
}

Result<TrainingGoal> plan_goal(const Path& data_dir, const CreateGoal& request) {
  storage::Store store = TRY(storage::open_in_data_dir(data_dir));
  const storage::StoredSession session = TRY(storage::require_session(store, request.session_id));
  const auto laps = TRY(storage::list_lap_analyses(store, request.session_id));
  GoalSource source = TRY(best_pass(analysis::coaching_report(laps), request));
  // Read once, so that a new goal has equal creation and update times.
  const int64_t now = now_ms();
  return TrainingGoal{.id = new_uuid(),
                      .zone = request.zone,
                      .exercise = request.exercise,
                      .source = std::move(source),
                      .car_name = session.car_name,
                      .track_name = session.track_name,
                      .context = session.context,
                      .created_ms = now,
                      .updated_ms = now};
}

}  // namespace

Result<Goals> training_goals(const Path& data_dir) {
  const PathLock lock(document_path(data_dir));
  return TRY(load_training(data_dir)).goals;
}

Result<TrainingGoal> create_training_goal(const Path& data_dir, const CreateGoal& request) {
  const PathLock lock(document_path(data_dir));
  // Planning comes before the search for a saved goal, so asking again fails once the session is
  // gone, even though its goal is still in the document.
  TrainingGoal goal = TRY(plan_goal(data_dir, request));
  TrainingDocument document = TRY(load_training(data_dir));
  for (const TrainingGoal& saved : document.goals) {
    // A match returns the saved goal and drops the one just planned with its new id. This precedes
    // the limit, for a repeated request adds nothing.
    if (saved.source.session_id == request.session_id && saved.zone == request.zone &&
        saved.exercise == request.exercise) {
      return saved;
    }
  }
  if (document.goals.size() >= max_goals) {
    return fail("training goal limit reached ({})", max_goals);
  }
  document.goals.push_back(goal);
  TRY(save_training(data_dir, document));
  return goal;
}

Result<TrainingGoal> update_training_goal(const Path& data_dir, const GoalPatch& patch) {
  const PathLock lock(document_path(data_dir));
  TrainingDocument document = TRY(load_training(data_dir));
  // A reference into the document, so the edits below are what gets saved.
  TrainingGoal& goal = *TRY(find_goal(document.goals, patch.id));
  // Characters are counted, not bytes, so accented letters use up no more of the limit than plain
  // ones.
  if (patch.notes && char_count(*patch.notes) > max_notes_chars) {
    return fail("notes are too long");
  }
  // An empty text for the notes is still a value: it clears them, while absent notes are kept.
  goal.state = patch.state.value_or(goal.state);
  goal.notes = patch.notes.value_or(goal.notes);
  goal.updated_ms = now_ms();
  TRY(save_training(data_dir, document));
  return goal;
}

Status delete_training_goal(const Path& data_dir, std::string_view id) {
  const PathLock lock(document_path(data_dir));
  TrainingDocument document = TRY(load_training(data_dir));
  // An unknown id returns from here, before anything is erased or saved.
  document.goals.erase(TRY(find_goal(document.goals, id)));
  return save_training(data_dir, document);
}

Result<std::optional<GoalSource>> training_goal_source(const Path& data_dir, std::string_view id) {
  const PathLock lock(document_path(data_dir));
  TrainingDocument document = TRY(load_training(data_dir));
  const GoalSource source = TRY(find_goal(document.goals, id))->source;
  storage::Store store = TRY(storage::open_in_data_dir(data_dir));
  const analysis::LapPick pick{.session_id = source.session_id, .lap_id = source.lap_id};
  // An unknown goal is an error, but a known goal without a stored trace gives an empty optional.
  return TRY(storage::load_lap_trace(store, pick)) ? std::optional(source) : std::nullopt;
}

}  // namespace corvane::training
