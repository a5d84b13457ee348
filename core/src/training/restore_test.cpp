/*
 * Checks the merge of backup goals on documents in a temporary folder: how ids and sessions are
 * mapped, what is skipped, and what is refused. Each test saves a local document, restores over
 * it, and reads back the goals or the raw files. The refusals are checked for their effect on disk
 * as well as for their message.
 */
#include "training/restore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"

namespace corvane::training {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;

constexpr std::string_view backup_id = "6f9619ff-8b86-4d11-b42d-00c04fc964ff";

// The exercise is fixed, so two of these goals are the same to the merge exactly when session and
// zone agree.
TrainingGoal goal(std::string id, std::string session, uint32_t zone) {
  TrainingGoal goal;
  goal.id = std::move(id);
  goal.zone = zone;
  goal.exercise = "brakeLater";
  goal.source = {std::move(session), "lap1", 1, 90000, 0.5};
  return goal;
}

class RestoreTrainingTest : public ::testing::Test {
 protected:
  // Written as "id@session", so one comparison shows both the renaming and the mapping.
  std::vector<std::string> goal_ids() {
    std::vector<std::string> ids;
    for (const TrainingGoal& goal : must(load_training(folder_.path())).goals) {
      ids.push_back(goal.id + "@" + goal.source.session_id);
    }
    return ids;
  }

  corvane::testing::TempFolder folder_;
};

TEST_F(RestoreTrainingTest, FollowsSessionsToTheirMergedIdsAndAddsEachGoalOnce) {
  must(save_training(folder_.path(), {1, {goal("g1", "local", 1)}}));
  // g1 has the id of the local goal but maps to another session, so it is added under a new id. g2
  // is added as it is. g3 has a new id but is the local goal by session, zone and exercise.
  const std::vector<TrainingGoal> archived{goal("g1", "s", 1), goal("g2", "t", 2),
                                           goal("g3", "local", 1)};
  const std::map<std::string, std::string> sessions{{"s", "backup:x:s"}, {"t", "t"}};

  const TrainingRestore first =
      must(restore_training(folder_.path(), archived, backup_id, sessions));
  EXPECT_EQ(first.added, 2U);
  EXPECT_EQ(first.skipped, 1U) << "g3 is the local goal for the same session, zone and exercise";
  EXPECT_EQ(goal_ids(),
            (std::vector<std::string>{"g1@local", fmt::format("backup:{}:g1@backup:x:s", backup_id),
                                      "g2@t"}));
  const TrainingRestore second =
      must(restore_training(folder_.path(), archived, backup_id, sessions));
  // The sessions map to the same ids again, so each archived goal now finds its match, the renamed
  // g1 included.
  EXPECT_EQ(second.added, 0U);
  EXPECT_EQ(second.skipped, 3U);
}

TEST_F(RestoreTrainingTest, KeepsTheLocalDocumentWhenTheLimitWouldPass) {
  // Every goal has its own session, so the new one matches none of them and would be number 201.
  TrainingDocument full{1, {}};
  for (int i = 0; i < 200; ++i) {
    full.goals.push_back(goal(std::to_string(i), std::to_string(i), 1));
  }
  must(save_training(folder_.path(), full));
  EXPECT_EQ(error_of(restore_training(folder_.path(), {goal("new", "n", 1)}, backup_id, {})),
            "training goal limit reached (200); local goals were preserved");
  EXPECT_EQ(goal_ids().size(), 200U);

  must(create_folder(folder_ / "elsewhere"));
  std::ignore = remove_file(folder_ / "training.bak1");
  // The old name is removed first because symlink fails on one that exists.
  ASSERT_EQ(::symlink((folder_ / "elsewhere").c_str(), (folder_ / "training.bak1").c_str()), 0);
  // There are no goals to merge here, yet the call fails, for the files are checked before
  // anything else.
  EXPECT_EQ(error_of(restore_training(folder_.path(), {}, backup_id, {})),
            "training restore destination is not an owned regular file: " +
                (folder_ / "training.bak1").string());
}

// Only a caller that has kept the damaged bytes elsewhere may have them replaced.
TEST_F(RestoreTrainingTest, ReplacesADamagedDocumentOnlyWhenAsked) {
  must(save_training(folder_.path(), {1, {goal("kept", "k", 1)}}));
  must(save_training(folder_.path(), {}));
  // Read after two saves; these bytes must survive both replacements below, so a damaged document
  // must not be rotated into the backup.
  const std::string copy = must(read_file(folder_ / "training.bak1"));
  must(write_file(folder_ / "training.json", "{"));
  EXPECT_EQ(error_of(restore_training(folder_.path(), {goal("g", "s", 1)}, backup_id, {})),
            "unsupported or invalid training data");
  EXPECT_EQ(must(read_file(folder_ / "training.json")), "{");

  const TrainingRestore restored = must(restore_training(folder_.path(), {goal("g", "s", 1)},
                                                         backup_id, {}, DamagedDocument::replace));
  EXPECT_EQ(restored.added, 1U);
  EXPECT_EQ(goal_ids(), std::vector<std::string>{"g@s"});
  EXPECT_EQ(must(read_file(folder_ / "training.bak1")), copy);
  // The damaged bytes are set aside under a name of their own.
  EXPECT_EQ(must(read_file(folder_ / "training.json.damaged")), "{");

  // JSON, but no training document.
  must(write_file(folder_ / "training.json", R"({"version":2,"goals":[]})"));
  must(restore_training(folder_.path(), {goal("g", "s", 1)}, backup_id, {},
                        DamagedDocument::replace));
  EXPECT_EQ(must(read_file(folder_ / "training.bak1")), copy);
  // The second damaged document gets a numbered name, so the first one set aside is not
  // overwritten.
  EXPECT_EQ(must(read_file(folder_ / "training.json.damaged-2")), R"({"version":2,"goals":[]})");
}

}  // namespace
}  // namespace corvane::training
