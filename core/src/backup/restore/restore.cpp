/*
 * Puts a backup archive into a data folder, joining its database with the local store and its
 * files with the local files. restore_archive checks the archive, plans each file's destination,
 * keeps copies of what it will replace, writes new files, stages replacements and records the
 * remaining work before it touches the store. Plan says what should happen and Written what has
 * happened, which lets roll_back undo it. A failed merge still undoes the files; after the merge,
 * failures become warnings and the restore goes on.
 */
#include "backup/restore/restore.h"

#include <cerrno>
#include <limits>
#include <map>

#include <unistd.h>

#include "appdata/layout.h"
#include "backup/archive/backup_id.h"
#include "backup/archive/export.h"
#include "backup/archive/format.h"
#include "backup/archive/sha256_stream.h"
#include "backup/archive/temp_files.h"
#include "backup/archive/validation.h"
#include "backup/restore/extraction.h"
#include "backup/restore/leftovers.h"
#include "backup/restore/unfinished.h"
#include "base/text.h"
#include "base/uuid.h"
#include "storage/backup_checks.h"
#include "storage/backup_merge.h"
#include "storage/damage.h"
#include "storage/store.h"
#include "storage/store_rebuild.h"
#include "training/restore.h"

namespace corvane::backup {
namespace {

constexpr size_t read_step = 65'536;
constexpr size_t generated_digest_chars = 12;

struct Planned {
  std::string name;
  Path destination;
};

// Built once by plan_restore before anything is written, then only read. The lists are decided
// from what was on disk at that moment, so write_new_files looks again before it adds a file.
struct Plan {
  std::vector<Planned> new_files;
  std::vector<Planned> replacements;
  std::map<std::string, std::string> recording_paths;
  std::optional<std::vector<training::TrainingGoal>> goals;
  // The local goals do not read, and the backup's take their place once the safety archive has
  // kept their bytes.
  bool replaces_damaged_goals = false;
};

// What roll_back has to delete. Only files this restore added go into created, and only complete
// copies go into staged, as copy_entry removes a partial one itself.
struct Written {
  std::vector<Path> created;
  std::vector<std::pair<Path, Path>> staged;  // destination, staging file
};

bool is_settings_file(std::string_view path) {
  return path == "settings.json" || path.starts_with("settings.");
}

bool is_dashboard_file(std::string_view path) {
  return path == "dashboard.json" || path.starts_with("dashboard-") ||
         path.starts_with("dashboard.");
}

bool is_local_asset(std::string_view path) {
  return path.starts_with("tracks/") || path.starts_with("tracks-") ||
         path.starts_with("versions/") || path.starts_with("versions-") ||
         path.starts_with("track-packs/");
}

bool same_digest(std::string_view computed, std::string_view recorded) {
  return equal_ignoring_ascii_case(computed, recorded);
}

// "training.json", checked on the way as an extraction checks it.
Result<Bytes> read_checked(ValidatedArchive& archive, std::string_view name) {
  // The manifest gives the size and digest to check against and the zip gives the bytes, so an
  // entry found in only one of them counts as missing.
  const auto listed = archive.inventory.find(std::string(name));
  const auto index = archive.zip.find(name);
  if (listed == archive.inventory.end() || !index) {
    return fail("archive file is missing: {}", name);
  }
  EntryStream stream = TRY(archive.zip.open_entry(*index));
  Sha256Stream digest;
  Bytes content;
  Bytes buffer(read_step);
  while (true) {
    const auto got = stream.read(buffer);
    if (!got) {
      return fail("could not read {}: {}", name, got.error());
    }
    if (*got == 0) {
      break;
    }
    // Tested before the append, so content never outgrows the listed size. With 70,000 bytes
    // listed, a first read of 65,536 fits, and a second of 5,000 would make 70,536 and fails.
    if (content.size() + *got > listed->second.size) {
      return fail("archive entry exceeds manifest size: {}", name);
    }
    const ByteView bytes(buffer.data(), *got);
    digest.feed(bytes);
    append(content, bytes);
  }
  // The loop stops only an entry that is too long; one that ends early, or has other bytes at the
  // right length, is caught here.
  if (content.size() != listed->second.size || !same_digest(digest.hex(), listed->second.sha256)) {
    return fail("archive entry changed after validation: {}", name);
  }
  return content;
}

// Where a recording goes: the backup's own folder under "imported", beside the same data when it
// is there, or under a name of its digest when other data holds the place.
Result<Path> recording_destination(const Path& data_dir, const std::string& folder,
                                   const BackupEntry& entry) {
  // An id with no canonical form gives an empty folder, and the recording then goes straight under
  // "imported". Otherwise "recordings/a/lap.gt7rec" becomes "imported/<id>/a/lap.gt7rec" in the
  // recordings folder.
  const Path destination = data_dir / appdata::recordings_folder / "imported" / folder /
                           entry.path.substr(std::string_view("recordings/").size());
  TRY(safe_destination(data_dir, destination));
  // A free place and a place holding the same bytes give the same answer; plan_restore tells them
  // apart by looking whether the file exists. The digest is computed only for an existing file.
  if (!path_exists(destination) || same_digest(TRY(file_sha256(destination)), entry.sha256)) {
    return destination;
  }
  const std::string stem = destination.stem().string();
  if (stem.empty()) {
    return fail("recording path has no filename");
  }
  std::string extension = destination.extension().string();
  // The leading dot is dropped because the format below adds its own. A missing extension, a lone
  // "." or invalid UTF-8 falls back to "gt7rec".
  extension = extension.size() > 1 && is_valid_utf8(extension) ? extension.substr(1) : "gt7rec";
  if (!destination.has_parent_path()) {
    return fail("recording path has no parent");
  }
  const Path generated =
      destination.parent_path() /
      fmt::format("{}-{}.{}", stem, entry.sha256.substr(0, generated_digest_chars), extension);
  // The name depends only on the recording's stem, digest and extension: "lap.gt7rec" with a
  // digest starting 0123456789ab gives "lap-0123456789ab.gt7rec". Restoring the same backup again
  // therefore finds its own file here and accepts it instead of adding another copy.
  if (path_exists(generated) && !same_digest(TRY(file_sha256(generated)), entry.sha256)) {
    return fail("generated recording destination already contains different data");
  }
  return generated;
}

// Sorts each manifest file into new, replaced or skipped without changing the data folder, so an
// error here needs no rollback. The database is passed over because it is merged, and the goals
// because they are joined to the local document after the merge.
Result<Plan> plan_restore(ValidatedArchive& archive, const Path& data_dir,
                          const RestoreOptions& options, RestoreReport& report) {
  Plan plan;
  const std::string folder = canonical_backup_id(archive.manifest.id).value_or("");
  for (const BackupEntry& entry : archive.manifest.files) {
    const std::string& name = entry.path;
    if (name == appdata::database_file) {
      continue;
    }
    if (name == appdata::training_file) {
      const Bytes bytes = TRY(read_checked(archive, name));
      plan.goals = TRY(training::parse_training(as_text(bytes))).goals;
      const auto local = training::load_training(data_dir);
      // Only damage sets the flag. Another load error leaves it false, so restore_training is
      // later told to refuse a damaged document rather than replace it.
      plan.replaces_damaged_goals = !local && training::is_damage(local.error());
      continue;
    }
    if (name.starts_with("recordings/")) {
      const Path destination = TRY(recording_destination(data_dir, folder, entry));
      // Set before the existence test, so a recording that is already on disk and gets skipped
      // still has its local path in the map given to the merge.
      plan.recording_paths[name] = repair_utf8(destination.string());
      if (path_exists(destination)) {
        ++report.skipped;
      } else {
        plan.new_files.push_back({name, destination});
      }
      continue;
    }
    TRY(check_allowlisted_path(name));
    const Path destination = data_dir / name;
    TRY(safe_destination(data_dir, destination));
    const bool configuration = is_settings_file(name) || is_dashboard_file(name);
    // Each kind of file needs its own option. With only dashboards chosen, an existing
    // "settings.json" is kept and a warning says so, while an existing "dashboard.json" is
    // replaced.
    const bool replace = (is_settings_file(name) && options.settings) ||
                         (is_dashboard_file(name) && options.dashboards);
    // A free destination takes the backup's file whatever the options say; they matter only where
    // a local file would be lost. Local assets have no option, so an existing one is kept.
    if (!path_exists(destination)) {
      plan.new_files.push_back({name, destination});
    } else if (replace) {
      plan.replacements.push_back({name, destination});
    } else {
      ++report.skipped;
      if (configuration) {
        report.warnings.push_back(fmt::format("Kept local configuration file {}.", name));
      } else if (is_local_asset(name)) {
        report.warnings.push_back(fmt::format("Kept the local asset at {}.", name));
      }
    }
  }
  return plan;
}

// A document that the safety archive had to leave out is copied beside it as it stands, so that
// replacing it loses nothing.
Result<Path> keep_left_out(const Path& data_dir, const Path& folder, const std::string& name) {
  // The limit is the largest 64-bit value, so the document is copied whole whatever its size. The
  // sync comes before the return, since the caller goes on to replace the original once this
  // succeeds.
  File source = TRY(File::open(data_dir / name));
  const Path kept = folder / name;
  TRY(create_folder(kept.parent_path()));
  File copy = TRY(File::create_new(kept));
  TRY(copy_limited(source, copy, std::numeric_limits<uint64_t>::max()));
  TRY(copy.sync());
  return kept;
}

// A damaged store cannot be copied into an archive, and the rebuild keeps it aside by itself: what
// the restore replaces is kept as it stands instead.
Status keep_replaced_files(const Path& data_dir, const Path& folder, const Plan& plan,
                           RestoreReport& report) {
  // Gathers the replaced files and, when they are damaged, the local goals. The first copy that
  // fails ends the restore while every original is still in place.
  std::vector<std::string> names;
  for (const Planned& file : plan.replacements) {
    names.push_back(file.name);
  }
  if (plan.replaces_damaged_goals) {
    names.emplace_back(appdata::training_file);
  }
  for (const std::string& name : names) {
    const auto kept = keep_left_out(data_dir, folder, name);
    if (!kept) {
      return fail("could not keep {} before replacing it: {}", name, kept.error());
    }
    report.warnings.push_back(
        fmt::format("The history is damaged, so {} was kept at {} rather than in a safety backup.",
                    name, kept->string()));
  }
  return {};
}

// Runs before any restored file is written, so its failure can end the restore without roll_back.
// It must then clear up a newly made store itself.
Status write_safety_archive(const Path& data_dir, const std::string& backup_id, bool store_existed,
                            bool store_damaged, const Plan& plan, RestoreReport& report) {
  const Path folder = data_dir / "backups";
  if (const Status made = create_folder(folder); !made) {
    return fail("could not prepare settings safety archive: {}", made.error());
  }
  // The fresh uuid keeps two restores of one backup apart. The stem names the archive, or the
  // folder of kept files when the store is damaged, and with "-damaged" added the folder for
  // documents the archive left out.
  const std::string stem = fmt::format("pre-restore-{}-{}", backup_id, new_uuid());
  if (store_damaged) {
    return keep_replaced_files(data_dir, folder / stem, plan, report);
  }
  const Path archive = folder / (stem + ".gt7backup");
  // Wrapped in a lambda so that each early return from TRY, whether from the export or from
  // keeping a left-out document, reaches the one cleanup below.
  const Status written = [&]() -> Status {
    const BackupSummary summary = TRY(export_archive(data_dir, archive, true));
    report.warnings.push_back(fmt::format(
        "Created a local safety backup before replacing settings: {}.", archive.string()));
    for (const std::string& name : summary.left_out) {
      const Path kept = TRY(keep_left_out(data_dir, folder / (stem + "-damaged"), name));
      report.warnings.push_back(
          fmt::format("Left the damaged document {} out of the safety backup and kept it at {}.",
                      name, kept.string()));
    }
    return {};
  }();
  if (!written) {
    // With no store at the start, database files present now appeared during this restore.
    // Removing them keeps a failed attempt from leaving a store behind.
    if (!store_existed) {
      remove_database_files(data_dir);
    }
    return fail("could not create settings safety archive: {}", written.error());
  }
  return {};
}

// Copies an entry into a file that must not exist yet; the file is gone again on failure.
Status copy_entry(ValidatedArchive& archive, const std::string& name, File file, const Path& path) {
  // Sync runs only after a full extraction, and a failure of either step removes the file. Callers
  // create the file while passing the arguments, so a failed creation returns before this removal
  // could touch a file that was there already.
  auto copied = extract_entry(archive, name, file);
  Status synced = copied ? file.sync() : Status(fail(copied.error()));
  if (!synced) {
    std::ignore = remove_file(path);
    return synced;
  }
  return {};
}

// A new file appears under its name whole or not at all: it is written beside its destination
// under a staging name and then linked into place, which fails when the name was taken
// meanwhile. Gives whether the file was added.
Result<bool> add_file(ValidatedArchive& archive, const Planned& file) {
  const Path folder = file.destination.parent_path();
  TRY(create_folder(folder));
  const Path staging = folder / restore_staging_name();
  TRY(copy_entry(archive, file.name, TRY(File::create_new(staging)), staging));
  // A hard link refuses a name that exists, where a rename would overwrite the file silently. That
  // is what protects a file that appeared after the plan was made.
  const bool linked = ::link(staging.c_str(), file.destination.c_str()) == 0;
  // Saved at once, because removing the staging file can change errno.
  const int error = errno;
  std::ignore = remove_file(staging);
  // A taken name is no error: the function gives false and the caller counts the file as skipped.
  // Any other link error stops the restore.
  if (!linked && error != EEXIST) {
    return fail(os_error_text(error));
  }
  // Syncing the folder makes the new name itself last through a power cut. A failure is ignored,
  // since the file is already in place.
  if (auto opened = File::open_folder(folder); linked && opened) {
    std::ignore = opened->sync();
  }
  return linked;
}

Status write_new_files(ValidatedArchive& archive, const Plan& plan, Written& written,
                       RestoreReport& report) {
  for (const Planned& file : plan.new_files) {
    // Both tests count as skipped: a file that appeared since planning, and one that appeared
    // while the copy was being written. Neither enters created, so roll_back will not delete a
    // file that someone else put there.
    if (path_exists(file.destination) || !TRY(add_file(archive, file))) {
      ++report.skipped;
      continue;
    }
    written.created.push_back(file.destination);
    ++report.files_added;
  }
  return {};
}

Status stage_replacements(ValidatedArchive& archive, const Path& data_dir, const Plan& plan,
                          Written& written) {
  // Local files stay untouched here. Each staging file lies in its destination's own folder, so
  // the later rename stays within one file system and can be atomic.
  for (const Planned& file : plan.replacements) {
    TRY(safe_destination(data_dir, file.destination));
    if (!file.destination.has_parent_path()) {
      return fail("configuration path has no parent");
    }
    TRY(create_folder(file.destination.parent_path()));
    const Path staging = file.destination.parent_path() / restore_staging_name();
    TRY(copy_entry(archive, file.name, TRY(File::create_new(staging)), staging));
    // Added once the copy is complete and synced, so the swaps never name a partial file.
    written.staged.emplace_back(file.destination, staging);
  }
  return {};
}

// What a start must finish should this restore be cut short from here on.
UnfinishedRestore unfinished(const Path& data_dir, const std::string& backup_id, const Plan& plan,
                             const Written& written) {
  UnfinishedRestore restore{.backup_id = backup_id,
                            .goals = plan.goals,
                            .replaces_damaged_goals = plan.replaces_damaged_goals};
  // Paths are stored relative to the data folder, for example ".restore-<uuid>.tmp" to
  // "settings.json", so the record does not depend on where that folder lies.
  for (const auto& [destination, staging] : written.staged) {
    restore.swaps.push_back({staging.lexically_relative(data_dir).string(),
                             destination.lexically_relative(data_dir).string()});
  }
  return restore;
}

// For use before swap_in, while replaced files still have their local content. The record goes
// first: if a kill came between the steps, a remaining record would name staging files already
// deleted. Gives the error back in a form the caller can return directly.
tl::unexpected<std::string> roll_back(const Written& written, const Path& data_dir,
                                      bool store_existed, std::string error) {
  remove_unfinished_restore(data_dir);
  remove_files(written.created);
  std::vector<Path> staging;
  for (const auto& [destination, file] : written.staged) {
    staging.push_back(file);
  }
  remove_files(staging);
  if (!store_existed) {
    remove_database_files(data_dir);
  }
  return fail(std::move(error));
}

// Whether the local store is damaged, by the verdict of the check that damage met earlier set off,
// or else by a quick check now. A check that could not run shows no damage.
bool store_is_damaged(const Path& store) {
  const auto shows_damage = [](const storage::DamageVerdict& verdict) {
    return verdict.damaged && !verdict.inconclusive;
  };
  // An earlier verdict is trusted only when it shows damage. One that is absent, inconclusive or
  // without damage leads to a new check.
  if (const auto known = storage::damage_verdict(store); known && shows_damage(*known)) {
    return true;
  }
  return shows_damage(storage::check_store(store));
}

std::string rebuilt_warning(const storage::RebuiltStore& rebuilt) {
  return fmt::format(
      "The history was damaged, so it was built anew from the backup and the {} rows of it that "
      "could still be read; {} rows could not be read. The damaged file is kept at {}.",
      rebuilt.rows_kept, rebuilt.rows_lost, rebuilt.damaged.string());
}

// Puts a store built from the damaged one and the backup in its place; the program's connections
// are closed meanwhile, and the watch over the store forgets the damage that it no longer holds.
Result<storage::BackupMergeSummary> rebuild_database(const Path& data_dir, const Path& database,
                                                     const std::string& backup_id, const Plan& plan,
                                                     const StoreReplacement& replace_store,
                                                     RestoreReport& report) {
  const Path store = data_dir / appdata::database_file;
  // Carries the rebuild's full result out of the lambda, which itself can give replace_store only
  // a status. It holds a failure until the rebuild has run.
  Result<storage::RebuiltStore> rebuilt = fail("the history was not rebuilt");
  const auto replace = [&]() -> Status {
    storage::forget_damage(store);
    rebuilt = storage::rebuild_store(store, data_dir / restore_staging_name(), database, backup_id,
                                     plan.recording_paths, data_dir / appdata::recordings_folder);
    // Runs after a failed rebuild too, so a verdict noted while the store was being read does not
    // outlast the attempt.
    storage::forget_damage(store);
    return rebuilt ? Status() : Status(fail(rebuilt.error()));
  };
  // Without a replace_store function the rebuild runs directly, and nothing here closes open
  // connections for it.
  if (const Status replaced = replace_store ? replace_store(replace) : replace(); !replaced) {
    return fail("database merge rolled back: {}", replaced.error());
  }
  report.warnings.push_back(rebuilt_warning(*rebuilt));
  return std::move(rebuilt->merge);
}

Result<storage::BackupMergeSummary> merge_database(const Path& data_dir, const Path& database,
                                                   const std::string& backup_id, const Plan& plan) {
  // The path for a store that is missing or shows no damage. Errors are returned as text, and
  // restore_archive does the file cleanup for both this and rebuild_database.
  auto store = storage::open_in_data_dir(data_dir);
  if (!store) {
    return fail(store.error().message);
  }
  auto merged = storage::import_backup_db(*store, database, backup_id, plan.recording_paths,
                                          data_dir / appdata::recordings_folder);
  if (!merged) {
    return fail("database merge rolled back: {}", merged.error());
  }
  return merged;
}

// One rename puts each file in place of the local one, so that a kill leaves the local file or
// the restored one and never neither; a failed rename leaves the local file as it was.
void swap_in(const std::vector<std::pair<Path, Path>>& staged, RestoreReport& report) {
  for (const auto& [destination, staging] : staged) {
    // The merge is already in the store by now, so a failed rename becomes a warning and the
    // remaining files still get their turn.
    if (const Status swapped = rename_file(staging, destination); !swapped) {
      report.warnings.push_back(merge_warning(destination, swapped.error()));
      std::ignore = remove_file(staging);
    }
  }
}

}  // namespace

Result<RestoreReport> restore_archive(const Path& data_dir, const Path& archive_path,
                                      const RestoreOptions& options,
                                      const StoreReplacement& replace_store) {
  TRY(check_pending_journal(data_dir));
  ValidatedArchive archive = TRY(open_archive(archive_path));
  const TempDatabaseFile database = TRY(restore_database(archive));
  TRY(storage::validate_backup_db(database.path(), archive.manifest.schema_version));
  // Read before the safety archive and the merge, either of which may leave a database file. Asked
  // later, it could make roll_back keep a store that this restore created.
  const bool store_existed = path_exists(data_dir / appdata::database_file);
  const bool store_damaged = store_existed && store_is_damaged(data_dir / appdata::database_file);
  RestoreReport report;
  report.warnings.emplace_back(settings_warning);
  const std::string backup_id = archive.manifest.id;

  const Plan plan = TRY(plan_restore(archive, data_dir, options, report));
  // New files alone overwrite nothing, so they need no safety copy.
  if (!plan.replacements.empty() || plan.replaces_damaged_goals) {
    TRY(write_safety_archive(data_dir, backup_id, store_existed, store_damaged, plan, report));
  }
  // From here until the merge, errors are collected in prepared instead of returned through TRY,
  // because files may exist that roll_back must remove.
  Written written;
  Status prepared = write_new_files(archive, plan, written, report);
  if (prepared) {
    prepared = stage_replacements(archive, data_dir, plan, written);
  }
  UnfinishedRestore left_to_do = unfinished(data_dir, backup_id, plan, written);
  // The record must be on disk before the merge starts. Otherwise a kill after the merge would
  // leave staged files with nothing to tell the next start where they belong.
  if (prepared) {
    prepared = write_unfinished_restore(data_dir, left_to_do);
  }
  if (!prepared) {
    return roll_back(written, data_dir, store_existed, prepared.error());
  }
  // The last step that can still be undone. Both branches give the same summary, so the code below
  // need not know whether the store was merged into or rebuilt.
  const auto merged = store_damaged ? rebuild_database(data_dir, database.path(), backup_id, plan,
                                                       replace_store, report)
                                    : merge_database(data_dir, database.path(), backup_id, plan);
  if (!merged) {
    return roll_back(written, data_dir, store_existed, merged.error());
  }
  left_to_do.merged = true;
  // Saves the session ids the goals will need: if the backup's session A was stored as B, the pair
  // A, B is kept. A goal whose session is not in the merge result adds no pair.
  for (const training::TrainingGoal& goal :
       plan.goals.value_or(std::vector<training::TrainingGoal>())) {
    if (const auto stored = merged->session_ids.find(goal.source.session_id);
        stored != merged->session_ids.end()) {
      left_to_do.goal_sessions.push_back({stored->first, stored->second});
    }
  }
  // Left unmarked, the record makes a start after a kill ask for the restore to be run again,
  // which merges nothing twice.
  std::ignore = write_unfinished_restore(data_dir, left_to_do);
  report.setups_added = merged->setups_added;
  report.sessions_added = merged->sessions_added;
  report.laps_added = merged->laps_added;
  report.references_added = merged->references_added;
  report.events_added = merged->events_added;
  report.skipped += merged->skipped;

  if (plan.goals) {
    const Path training = data_dir / appdata::training_file;
    // Read before restore_training, which may create the document. Three goals added to a missing
    // file count as one file added; added to an existing file they count as none.
    const bool existed = path_exists(training);
    const auto damaged = plan.replaces_damaged_goals ? training::DamagedDocument::replace
                                                     : training::DamagedDocument::refuse;
    const auto restored =
        training::restore_training(data_dir, *plan.goals, backup_id, merged->session_ids, damaged);
    if (restored) {
      report.skipped += restored->skipped;
      report.files_added += !existed && restored->added > 0 ? 1 : 0;
    } else {
      report.warnings.push_back(merge_warning(training, restored.error()));
    }
  }
  // The swaps come before the record is removed, so a kill between two renames leaves a record
  // that still lists them.
  swap_in(written.staged, report);
  remove_unfinished_restore(data_dir);
  return report;
}

}  // namespace corvane::backup
