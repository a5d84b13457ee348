/*
 * Merges the goals of a backup into the local document. The goals are gathered in memory under the
 * lock and saved once at the end, so there is no partly merged state on disk.
 */
#include "training/restore.h"

#include <algorithm>
#include <set>

#include <sys/stat.h>

#include "base/path_lock.h"

namespace corvane::training {
namespace {

// lstat looks at a link itself, so a symbolic link is refused even if it leads to a regular file.
// A name that does not exist passes.
Status check_owned_files(const Path& data_dir) {
  for (const std::string_view name : {"training.json", "training.tmp", "training.bak1"}) {
    const Path path = data_dir / name;
    struct stat status{};
    if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      return fail("training restore destination is not an owned regular file: {}", path.string());
    }
  }
  return {};
}

bool same_goal(const TrainingGoal& a, const TrainingGoal& b) {
  return a.source.session_id == b.source.session_id && a.zone == b.zone && a.exercise == b.exercise;
}

}  // namespace

Result<TrainingRestore> restore_training(const Path& data_dir, std::vector<TrainingGoal> goals,
                                         std::string_view backup_id,
                                         const std::map<std::string, std::string>& session_ids,
                                         DamagedDocument damaged) {
  TRY(check_owned_files(data_dir));
  const PathLock lock(document_path(data_dir));
  Result<TrainingDocument> loaded = load_training(data_dir);
  // Only damage can be replaced. Any other load error is returned by the TRY below, whatever the
  // caller asked for.
  const bool replacing =
      !loaded && damaged == DamagedDocument::replace && is_damage(loaded.error());
  TrainingDocument document = replacing ? TrainingDocument{} : TRY(std::move(loaded));
  std::set<std::string> ids;
  for (const TrainingGoal& goal : document.goals) {
    ids.insert(goal.id);
  }
  TrainingRestore result;
  for (TrainingGoal& goal : goals) {
    if (const auto mapped = session_ids.find(goal.source.session_id); mapped != session_ids.end()) {
      goal.source.session_id = mapped->second;
    }
    // Compared after the session id is mapped, since local goals hold local ids. Goals added
    // earlier in this loop count as well.
    const bool present = std::ranges::any_of(
        document.goals, [&](const TrainingGoal& local) { return same_goal(local, goal); });
    if (ids.contains(goal.id)) {
      goal.id = fmt::format("backup:{}:{}", backup_id, goal.id);
    }
    // The second look at the ids catches a renamed id that is itself taken already.
    if (present || ids.contains(goal.id)) {
      ++result.skipped;
      continue;
    }
    ids.insert(goal.id);
    document.goals.push_back(std::move(goal));
    ++result.added;
  }
  if (document.goals.size() > max_goals) {
    return fail("training goal limit reached ({}); local goals were preserved", max_goals);
  }
  // A replacement is written even if the backup brought no goals, which leaves an empty, valid
  // document.
  if (result.added > 0 || replacing) {
    TRY(save_training(data_dir, document));
  }
  return result;
}

}  // namespace corvane::training
