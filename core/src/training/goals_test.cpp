/*
 * Runs the goal functions against a store with one session of four laps, where lap 2 has the best
 * pass through the second corner. Most tests create the goal that this advises and then change the
 * document or the store around it. The later ones fill the document to its limit, update it from
 * several threads, or damage it, and check what is left on disk.
 */
#include "training/goals.h"

#include <thread>

#include "analysis/testing/traces.h"
#include "base/json.h"
#include "base/text.h"
#include "storage/maintenance.h"
#include "storage/testing/store_fixture.h"

namespace corvane::training {
namespace {

using testing::error_of;
using testing::must;

class TrainingGoals : public testing::StoreTest {
 protected:
  // Lap 2 brakes for the second corner 20 m later than the others.
  TrainingGoals() {
    add_session("s");
    for (const int32_t lap : {1, 2, 3, 4}) {
      // Only zone 2 differs between the laps, so only there is anything to gain by braking later.
      // Zone 1 is braked for at 300 m in every lap.
      const double second_corner_m = lap == 2 ? 1220 : 1200;
      add_analysed_lap("s", lap, lap_braking_at(second_corner_m));
    }
  }

  static analysis::LapTrace lap_braking_at(double second_corner_m) {
    return analysis::testing::drive_lap(1350, {300, second_corner_m});
  }

  // Adds goals like `goal`, but of other sessions, until the document is full.
  void fill_with(TrainingGoal goal) {
    // With one goal saved, the first call adds the ids "1" to "199". The counter runs on between
    // calls, so a later call does not repeat an id.
    TrainingDocument document = must(load_training(dir));
    while (document.goals.size() < max_goals) {
      // The session takes the new id too, or the added goals would all be the same goal for the
      // same session, zone and exercise.
      goal.id = goal.source.session_id = std::to_string(++last_id);
      document.goals.push_back(goal);
    }
    must(save_training(dir, document));
  }

  const Path dir = folder.path();
  int last_id = 0;
  const CreateGoal brake_later{"s", 2, "brakeLater"};
};

TEST_F(TrainingGoals, AGoalPointsAtTheBestPassAndOutlivesItsSession) {
  const TrainingGoal goal = must(create_training_goal(dir, brake_later));
  EXPECT_EQ(goal.state, GoalState::planned);
  EXPECT_EQ(goal.track_name, "Monza");
  EXPECT_EQ(goal.context, testing::monza_race());
  EXPECT_EQ(must(create_training_goal(dir, brake_later)).id, goal.id);

  const GoalSource source = must(training_goal_source(dir, goal.id)).value();
  EXPECT_EQ(source.lap_id, "lap2");
  // The braking point of lap 2 as a share of the lap: 1220 of 1350 m, about 0.904.
  EXPECT_NEAR(source.fraction, 1220.0 / 1350, 0.01);

  // The trace goes with the session, so the source is empty afterwards, while the goal itself
  // stays until it is deleted.
  must(storage::delete_session(store, "s"));
  EXPECT_FALSE(must(training_goal_source(dir, goal.id)));
  EXPECT_EQ(must(training_goals(dir)).size(), 1);
  must(delete_training_goal(dir, goal.id));
  EXPECT_EQ(error_of(delete_training_goal(dir, goal.id)), "goal not found");
}

TEST_F(TrainingGoals, OnlyWhatTheReportAdvisesCanBeAGoal) {
  // The zone is looked up before the advice, so zone 3 has its own error. Zone 1 exists but has no
  // such finding, and "brakeLate" is not the name of the exercise.
  const std::pair<CreateGoal, std::string> cases[] = {
      {{"other", 2, "brakeLater"}, "session not found"},
      {{"s", 3, "brakeLater"}, "zone not found"},
      {{"s", 1, "brakeLater"}, "exercise is unavailable for this session"},
      {{"s", 2, "brakeLate"}, "exercise is unavailable for this session"},
  };
  for (const auto& [request, error] : cases) {
    EXPECT_EQ(error_of(create_training_goal(dir, request)), error);
  }
  // A refused request does not even create the document.
  EXPECT_FALSE(path_exists(document_path(dir)));
}

TEST_F(TrainingGoals, APatchChangesOnlyWhatItNames) {
  const std::string id = must(create_training_goal(dir, brake_later)).id;
  // Each "ã" is two bytes in UTF-8, so this text is at the limit in characters and at twice that
  // number in bytes.
  const std::string longest = replace_all(std::string(max_notes_chars, 'a'), "a", "ã");
  must(update_training_goal(dir, {.id = id, .state = GoalState::practicing}));
  must(update_training_goal(dir, {.id = id, .notes = longest}));
  // The state in this patch is valid, but it must not be applied when the notes beside it are
  // refused.
  EXPECT_EQ(error_of(update_training_goal(dir, {id, GoalState::completed, longest + "a"})),
            "notes are too long");

  const TrainingGoal goal = must(training_goals(dir)).at(0);
  EXPECT_EQ(goal.state, GoalState::practicing);
  EXPECT_EQ(goal.notes, longest);
}

TEST_F(TrainingGoals, AFullDocumentStillAnswersAGoalThatItHas) {
  const TrainingGoal goal = must(create_training_goal(dir, brake_later));
  fill_with(goal);
  EXPECT_EQ(must(create_training_goal(dir, brake_later)).id, goal.id);

  // Deleting leaves 199 goals and the next fill adds one, so the document is full again, now
  // without the goal asked for.
  must(delete_training_goal(dir, goal.id));
  fill_with(goal);
  EXPECT_EQ(error_of(create_training_goal(dir, brake_later)), "training goal limit reached (200)");
}

TEST_F(TrainingGoals, ConcurrentUpdatesAreAllKept) {
  fill_with(must(create_training_goal(dir, brake_later)));
  std::vector<std::jthread> threads;
  for (int i = 1; i <= 8; ++i) {
    threads.emplace_back([&, i] {
      // The threads change different goals of the same document. Without a lock over both load and
      // save, one thread's save would write back the old state of another's goal.
      EXPECT_TRUE(update_training_goal(dir, {std::to_string(i), GoalState::completed}));
    });
  }
  // Destroying a jthread joins it, so all updates are finished before the count.
  threads.clear();
  EXPECT_EQ(
      std::ranges::count(must(training_goals(dir)), GoalState::completed, &TrainingGoal::state), 8);
}

TEST_F(TrainingGoals, ADocumentTooLargeToLoadIsNotSaved) {
  TrainingGoal goal = must(create_training_goal(dir, brake_later));
  // Four bytes a character: the notes keep to their own limit, but a document full of them passes
  // the limit in bytes.
  goal.notes = replace_all(std::string(max_notes_chars, 'a'), "a", "🏁");
  EXPECT_THROW(fill_with(goal), std::runtime_error);
  EXPECT_EQ(must(training_goals(dir)).size(), 1);
}

TEST_F(TrainingGoals, ADamagedDocumentIsNeverWrittenOver) {
  const TrainingGoal goal = must(create_training_goal(dir, brake_later));
  TrainingGoal unknown_exercise = goal;
  unknown_exercise.exercise = "fuelPerLap";
  const std::string invalid = "unsupported or invalid training data";
  // In turn: JSON cut short, another version, one goal twice, an exercise that goals do not know,
  // and a text one byte over the size limit.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"version":1,"goals":[)", invalid},
      {json::write(TrainingDocument{.version = 2}), invalid},
      {json::write(TrainingDocument{.goals = {goal, goal}}), invalid},
      {json::write(TrainingDocument{.goals = {unknown_exercise}}), invalid},
      {std::string(max_document_bytes + 1, ' '), "training data is too large"},
  };
  for (const auto& [text, error] : cases) {
    must(write_file(document_path(dir), text));
    EXPECT_EQ(error_of(create_training_goal(dir, brake_later)), error);
    // Compared inside EXPECT_TRUE, so a failure does not print the whole of the oversized text.
    EXPECT_TRUE(must(read_file(document_path(dir))) == text);
  }
}

}  // namespace
}  // namespace corvane::training
