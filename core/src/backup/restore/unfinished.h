#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json/describe.h"
#include "base/result.h"
#include "storage/restore_report.h"
#include "training/document.h"

// ".restore-unfinished.json" in the data folder: what a restore still had to do after it staged
// its replacements. It is written, and synced, before the database merge; marked `merged` once the
// merge has committed; and removed when every staged file is in place. A start that finds it
// finishes the restore, or tells the driver to run it again: a kill never leaves a half-done
// restore that nobody hears of.
namespace corvane::backup {

inline constexpr std::string_view unfinished_restore_file = ".restore-unfinished.json";

struct StagedSwap {
  std::string staging;  // Relative to the data folder, a staging name beside its destination.
  std::string destination;
};
JSON_RECORD(StagedSwap, (staging, destination))

// A session of the backup, and the id that the merge stored it under.
struct MergedSession {
  std::string backup_id;
  std::string stored_id;
};
JSON_RECORD(MergedSession, (backup_id, stored_id))

struct UnfinishedRestore {
  std::string backup_id;
  bool merged = false;
  std::vector<StagedSwap> swaps;
  // The backup's training goals, which are merged after the database; their sessions' ids are
  // known once that has committed.
  std::optional<std::vector<training::TrainingGoal>> goals;
  bool replaces_damaged_goals = false;
  std::vector<MergedSession> goal_sessions;
};
JSON_RECORD(UnfinishedRestore,
            (backup_id, merged, swaps, goals, replaces_damaged_goals, goal_sessions))

Status write_unfinished_restore(const Path& data_dir, const UnfinishedRestore& restore);
void remove_unfinished_restore(const Path& data_dir);

// What the report says of a file that a restore whose merge has committed could not put in place.
std::string merge_warning(const Path& path, std::string_view error);

// Finishes a restore that was cut short, as far as it can be finished: after a committed merge the
// backup's goals are merged (again: a goal that is there is skipped) and the staged files renamed
// into place; before it they are left for the leftovers to take. Gives
// what the driver must be told, or nothing when no restore was cut short. A record that does not
// read, or whose paths lead anywhere but to a staging file beside its destination in the data
// folder, is removed and reported, and nothing is renamed. Run at start, before the leftovers are
// removed.
std::optional<storage::RestoreReport> finish_unfinished_restore(const Path& data_dir);

}  // namespace corvane::backup
