/*
 * Keeps a restore's remaining work in a JSON record in the data folder and completes it at a later
 * start. Everything turns on the record's `merged` flag: before the merge has committed, the
 * driver is only told to restore again; after it, the goals are merged and then the staged files
 * renamed. A failure in those last steps becomes a warning and does not stop the others. The
 * record is removed at the end whatever the outcome, so the report is the only trace of what could
 * not be done.
 */
#include "backup/restore/unfinished.h"

#include "appdata/layout.h"
#include "backup/restore/extraction.h"
#include "backup/restore/leftovers.h"
#include "base/json.h"
#include "logging/log.h"
#include "training/restore.h"

namespace corvane::backup {
namespace {

constexpr logging::Target logger("corvane_core::backup");

// The staged files are at most the eleven configuration files; the goals at most 1 MiB.
constexpr size_t max_record_bytes = size_t{4} * 1024 * 1024;

constexpr std::string_view finished_warning =
    "A restore was cut short after its data was merged; its remaining files have now been put in "
    "place.";
constexpr std::string_view run_again_warning =
    "A restore was cut short before its data was merged; restore the backup again to finish it.";

Path record_path(const Path& data_dir) {
  return data_dir / unfinished_restore_file;
}

// A plain relative path inside the data folder: no root, no "." or "..".
std::optional<Path> inside(const Path& data_dir, std::string_view relative) {
  const Path path(relative);
  // An empty name would join to the data folder itself.
  if (relative.empty() || path.is_absolute()) {
    return std::nullopt;
  }
  // A trailing slash, as in "versions/", shows up as an empty last part and is refused;
  // "versions/../x" is refused at its second part.
  for (const Path& part : path) {
    if (part == "." || part == ".." || part.empty()) {
      return std::nullopt;
    }
  }
  return data_dir / path;
}

// The swap's two paths, when the staging file lies beside its destination under a staging name.
std::optional<std::pair<Path, Path>> checked_swap(const Path& data_dir, const StagedSwap& swap) {
  // The paths come from a file on disk, so they are checked again here before they reach a rename.
  // A shared parent folder keeps the rename within one directory.
  const auto staging = inside(data_dir, swap.staging);
  const auto destination = inside(data_dir, swap.destination);
  if (!staging || !destination || staging->parent_path() != destination->parent_path() ||
      !is_restore_leftover("", staging->filename().string()) ||
      !safe_destination(data_dir, *destination)) {
    return std::nullopt;
  }
  return std::pair(*staging, *destination);
}

storage::RestoreReport finish(const Path& data_dir, const UnfinishedRestore& restore) {
  storage::RestoreReport report;
  // The database holds nothing of the backup yet, so putting its files in place would leave the
  // folder half restored.
  if (!restore.merged) {
    report.warnings.emplace_back(run_again_warning);
    return report;
  }
  // All swaps are checked before anything is changed. If the third of three were refused only on
  // its turn, two files and the goals would already have been replaced.
  std::vector<std::pair<Path, Path>> swaps;
  for (const StagedSwap& swap : restore.swaps) {
    const auto checked = checked_swap(data_dir, swap);
    if (!checked) {
      logger.warn("an unfinished restore names a file it may not replace: {}", swap.destination);
      report.warnings.emplace_back(run_again_warning);
      return report;
    }
    swaps.push_back(*checked);
  }
  if (restore.goals) {
    // The goals name sessions by their ids in the backup, but the merge may have stored a session
    // under another id, such as "backup:<id>:s" for "s". For a repeated backup id the first entry
    // counts, as emplace does not overwrite.
    std::map<std::string, std::string> session_ids;
    for (const MergedSession& session : restore.goal_sessions) {
      session_ids.emplace(session.backup_id, session.stored_id);
    }
    // The record carries this choice over from the restore that was cut short; without it a
    // damaged local document is refused, not replaced.
    const auto damaged = restore.replaces_damaged_goals ? training::DamagedDocument::replace
                                                        : training::DamagedDocument::refuse;
    const auto restored = training::restore_training(data_dir, *restore.goals, restore.backup_id,
                                                     session_ids, damaged);
    if (!restored) {
      report.warnings.push_back(merge_warning(data_dir / appdata::training_file, restored.error()));
    }
  }
  for (const auto& [staging, destination] : swaps) {
    // Gone when the kill came after its rename.
    if (!is_file(staging)) {
      continue;
    }
    if (const Status renamed = rename_file(staging, destination); !renamed) {
      report.warnings.push_back(merge_warning(destination, renamed.error()));
    } else {
      // Counts only the renames made in this run: of three swaps with one already done before the
      // kill, two are counted.
      ++report.files_added;
    }
  }
  report.warnings.emplace_back(finished_warning);
  return report;
}

}  // namespace

Status write_unfinished_restore(const Path& data_dir, const UnfinishedRestore& restore) {
  const Path path = record_path(data_dir);
  // A kill while it is written leaves a staging file, which the next start takes away.
  return replace_file(path, data_dir / restore_staging_name(), json::write(restore));
}

void remove_unfinished_restore(const Path& data_dir) {
  // The result is dropped. If the record stays, the next start goes through it again and skips the
  // staging files that are already renamed.
  std::ignore = remove_file(record_path(data_dir));
}

// Used for the goals document as well as for staged files. The restore test searches warnings for
// the word "retry", so a new wording must be matched there.
std::string merge_warning(const Path& path, std::string_view error) {
  return fmt::format(
      "Database data was merged, but {} could not be replaced; retry the restore to finish it: {}",
      path.string(), error);
}

std::optional<storage::RestoreReport> finish_unfinished_restore(const Path& data_dir) {
  const Path path = record_path(data_dir);
  if (!path_exists(path)) {
    return std::nullopt;
  }
  storage::RestoreReport report;
  if (const auto text = read_file(path, max_record_bytes); !text) {
    logger.warn("the record of an unfinished restore could not be read: {}", text.error());
    report.warnings.emplace_back(run_again_warning);
  } else if (const auto restore = json::read<UnfinishedRestore>(*text); !restore) {
    logger.warn("the record of an unfinished restore is damaged: {}", restore.error());
    report.warnings.emplace_back(run_again_warning);
  } else {
    logger.info("finishing the restore of backup {} that was cut short", restore->backup_id);
    report = finish(data_dir, *restore);
  }
  // This comes after the work, not before it: a kill during finish() leaves the record, and the
  // next start takes up what remains.
  remove_unfinished_restore(data_dir);
  return report;
}

}  // namespace corvane::backup
