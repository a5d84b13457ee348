/*
 * Builds a backup in steps whose order matters: list the files, snapshot the database, hash, write
 * a temporary archive, validate it, then rename it into place. The list of items is the shared
 * state: its order after sorting is the order of the manifest's files, and hashing and writing
 * pair the two by index. Source files are read twice, and the second reading must match the
 * digests of the first. Failures return early, and the guards hold the temporary files until then.
 */
#include "backup/archive/export.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include <sys/stat.h>

#include "appdata/layout.h"
#include "backup/archive/content_checks.h"
#include "backup/archive/entry_readers.h"
#include "backup/archive/inventory.h"
#include "backup/archive/temp_files.h"
#include "backup/archive/validation.h"
#include "backup/archive/zip_writer.h"
#include "base/build_settings.h"
#include "base/text.h"
#include "base/uuid.h"
#include "storage/backup_checks.h"
#include "storage/backup_rows.h"
#include "storage/schema.h"
#include "storage/sqlite/transaction.h"
#include "storage/store.h"

namespace corvane::backup {
namespace {

// One place is kept for the manifest, which export_archive writes itself and which is not among
// the items.
constexpr uint64_t max_listed_files = max_entries - 1;

// Points each session's recording at its archive name, or at nothing when its file is not in the
// archive.
storage::StoreStatus rewrite_recording_paths(const Path& snapshot, const Path& data_dir,
                                             const std::vector<ExportItem>& items) {
  std::map<std::string, std::string> archived;
  for (const ExportItem& item : items) {
    if (item.name.starts_with("recordings/")) {
      // Keyed by the path's text, since that is what a session row stores; a row that spells the
      // same file differently finds nothing.
      archived[item.path.string()] = item.name;
    }
  }
  const Path recordings = data_dir / appdata::recordings_folder;
  auto copy = TRY(storage::sqlite::Connection::open(snapshot, storage::sqlite::Access::read_write));
  struct Row {
    std::string id;
    std::string path;
  };
  auto statement =
      TRY(copy.query("SELECT id,recording_path FROM sessions WHERE recording_path IS NOT NULL"));
  // The rows are collected before the first update, so the query is not stepping through a table
  // while it is being changed.
  std::vector<Row> rows;
  while (TRY(statement.next())) {
    rows.push_back({TRY(statement.column<std::string>(0)), TRY(statement.column<std::string>(1))});
  }
  auto transaction = TRY(storage::sqlite::Transaction::begin_write(copy));
  for (const Row& row : rows) {
    std::optional<std::string> name;
    const auto found = archived.find(row.path);
    // Both must hold: the file is in the archive and the stored path lies under this data folder's
    // recordings. Otherwise `name` stays empty and the session's path becomes NULL.
    if (found != archived.end() && starts_with_components(Path(row.path), recordings)) {
      name = found->second;
    }
    TRY(copy.execute("UPDATE sessions SET recording_path=?2 WHERE id=?1", row.id, name));
  }
  return transaction.commit();
}

// Only the copy has its recording paths rewritten; the live store keeps its own.
storage::StoreStatus take_snapshot(const Path& data_dir, const Path& snapshot,
                                   const std::vector<ExportItem>& items) {
  storage::Store store = TRY(storage::open_in_data_dir(data_dir));
  TRY(storage::write_backup_copy(store, snapshot));
  return rewrite_recording_paths(snapshot, data_dir, items);
}

Status check_totals(std::vector<ExportItem>& items, uint64_t& total) {
  // This order carries over to the manifest and the archive. It also settles which of two clashing
  // names is reported: "A.json" sorts before "a.json", so the second is named.
  std::ranges::stable_sort(items, {}, &ExportItem::name);
  std::set<std::string> lowered;
  for (const ExportItem& item : items) {
    if (!lowered.insert(to_ascii_lower(item.name)).second) {
      return fail("duplicate case-insensitive app data path: {}", item.name);
    }
    // An oversized item will be dropped by hash_items, so its bytes do not count towards the
    // total, though its name and its place in the list do.
    if (item.too_large) {
      continue;
    }
    if (item.size > std::numeric_limits<uint64_t>::max() - total) {
      return fail("backup size overflow");
    }
    total += item.size;
    if (total > max_expanded_total) {
      return fail("backup contents exceed the 16 GiB expanded limit");
    }
  }
  if (items.size() > max_listed_files) {
    return fail("backup contains more than 10,000 entries");
  }
  return {};
}

// A saved version is its text and its metadata, archived together or not at all.
std::optional<std::string> version_partner(std::string_view name) {
  if (!name.starts_with("versions/") && !name.starts_with("versions-")) {
    return std::nullopt;
  }
  // A name without a slash gives npos, and npos + 1 is 0, so `file` is the whole name. That starts
  // with "versions-", is not all digits and returns below, before `slash` is used again.
  const size_t slash = name.rfind('/');
  const std::string_view file = name.substr(slash + 1);
  const auto digits = version_digits(file);
  if (!digits) {
    return std::nullopt;
  }
  // For example "versions-f1/3.meta" gives "versions-f1/3.json", and the other way round.
  return fmt::format("{}/{}{}", name.substr(0, slash), *digits,
                     file.ends_with(".json") ? ".meta" : ".json");
}

// Leaves out the items of `left_out`, and the other half of each saved version among them.
void leave_out(std::vector<ExportItem>& items, BackupManifest& manifest,
               std::vector<std::string>& left_out) {
  // Needs `items` and `manifest.files` to match index by index, and keeps them so. `left_out` is
  // rebuilt from the items really present, so it comes out in item order and without a partner
  // that was never listed.
  std::set<std::string> names(left_out.begin(), left_out.end());
  for (const std::string& name : left_out) {
    if (const auto partner = version_partner(name)) {
      names.insert(*partner);
    }
  }
  std::vector<ExportItem> kept_items;
  std::vector<BackupEntry> kept_files;
  left_out.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    if (names.contains(items[i].name)) {
      left_out.push_back(items[i].name);
    } else {
      kept_items.push_back(std::move(items[i]));
      kept_files.push_back(std::move(manifest.files[i]));
    }
  }
  items = std::move(kept_items);
  manifest.files = std::move(kept_files);
}

// Hashes every item; a document that a restore would refuse, damaged or too large, is named in
// `left_out` and dropped, and the written archive holds it to the digest of the bytes that were
// checked.
Result<BackupManifest> hash_items(const Path& data_dir, std::vector<ExportItem>& items,
                                  const Path& snapshot, std::vector<std::string>& left_out) {
  BackupManifest manifest;
  for (const ExportItem& item : items) {
    if (item.too_large) {
      left_out.push_back(item.name);
      // An entry without a digest keeps files[i] in step with items[i]; leave_out removes both, as
      // the name is in `left_out`.
      manifest.files.push_back({item.name, item.size, {}});
      continue;
    }
    TRY(check_unchanged(data_dir, item));
    const bool checked = is_checked_document(item.name);
    Bytes content;
    const FileDigest digest =
        TRY(hash_file(item.path, entry_size_limit(item.name), checked ? &content : nullptr));
    // A file that grew or shrank since it was listed stops the export, unlike a damaged document,
    // which is merely left out.
    if (digest.size != item.size) {
      return fail("app data changed while exporting: {}", item.name);
    }
    if (checked && !check_document(std::move(content), item.name)) {
      left_out.push_back(item.name);
    }
    manifest.files.push_back({item.name, item.size, digest.sha256});
  }
  leave_out(items, manifest, left_out);
  const auto rows = storage::backup_row_counts(snapshot);
  if (!rows) {
    return fail("could not inspect database snapshot: {}", rows.error().message);
  }
  // The last four values are placeholders that count_files sets from the file list, so it has to
  // run after leave_out and after this assignment.
  manifest.counts = {rows->setups,
                     rows->sessions,
                     rows->laps,
                     rows->references,
                     rows->events,
                     rows->recordings,
                     0,
                     0,
                     0,
                     false};
  count_files(manifest);
  manifest.id = new_uuid();
  // Capped before the cast, so the signed value cannot turn negative.
  manifest.created_ms =
      static_cast<int64_t>(std::min<uint64_t>(now_ms(), std::numeric_limits<int64_t>::max()));
  manifest.app_version = std::string(build::version);
  return manifest;
}

Status write_items(ZipWriter& writer, const Path& data_dir, const std::vector<ExportItem>& items,
                   const BackupManifest& manifest) {
  for (size_t i = 0; i < items.size(); ++i) {
    const ExportItem& item = items[i];
    TRY(check_unchanged(data_dir, item));
    const ZipWriter::Copied copied = TRY(writer.add_file(item.name, item.path, item.size));
    // The digest is taken from the bytes as they were copied, so a change between hashing and
    // writing is caught even when the size stays the same.
    if (copied.size != item.size || copied.sha256 != manifest.files[i].sha256) {
      return fail("app data changed while exporting: {}", item.name);
    }
  }
  return {};
}

}  // namespace

Result<BackupSummary> export_archive(const Path& data_dir, const Path& destination,
                                     bool include_recordings) {
  TRY(check_pending_journal(data_dir));
  // Listed before the snapshot, because the snapshot's recording paths are rewritten from this
  // list.
  std::vector<ExportItem> items = TRY(list_export(data_dir, include_recordings));

  // Private from the start, for it lands in a shared folder; SQLite fills the empty file.
  const TempFileGuard snapshot = TRY(temp_db_path("backup-snapshot"));
  if (const auto taken = take_snapshot(data_dir, snapshot.path(), items); !taken) {
    return fail("could not create consistent database snapshot: {}", taken.error().message);
  }
  std::error_code error;
  const uint64_t snapshot_size = fs::file_size(snapshot.path(), error);
  if (error) {
    return fail(os_error_text(error.value()));
  }
  if (snapshot_size > max_database_bytes) {
    return fail("database exceeds the 512 MiB backup limit");
  }
  // From here on the snapshot is an ordinary item: sorted, hashed and written with the rest, under
  // the database's usual name.
  items.push_back({std::string(appdata::database_file), snapshot.path(), snapshot_size});

  uint64_t total = 0;
  TRY(check_totals(items, total));
  std::vector<std::string> left_out;
  BackupManifest manifest = TRY(hash_items(data_dir, items, snapshot.path(), left_out));
  // Summed again because hash_items may have dropped items.
  total = 0;
  for (const ExportItem& item : items) {
    total += item.size;
  }
  const std::string manifest_json = manifest.serialize();
  if (manifest_json.size() > max_manifest_bytes) {
    return fail("backup manifest exceeds 4 MiB");
  }
  // The subtraction cannot wrap: the remaining items are among those that check_totals already
  // held to the same limit.
  if (manifest_json.size() > max_expanded_total - total) {
    return fail("backup contents exceed the 16 GiB expanded limit");
  }

  // Left until the checks above have passed, so that an export refused by them creates no folder.
  if (destination.has_parent_path()) {
    TRY(create_folder(destination.parent_path()));
  }
  TempFileGuard archive = TRY(archive_temp_path(destination));
  {
    // The block ends the writer's life before open_archive reads the same file.
    ZipWriter writer(TRY(File::create(archive.path())), deflate_level);
    TRY(writer.add_bytes(manifest_name, as_bytes(manifest_json)));
    TRY(write_items(writer, data_dir, items, manifest));
    const uint64_t archive_size = TRY(writer.finish());
    if (archive_size > max_archive_bytes) {
      return fail("compressed backup exceeds the 8 GiB limit");
    }
  }
  // What the export answers "saved" for must be something a restore accepts: the archive, and the
  // database in it, whose bytes the archive has just been found to hold.
  TRY(open_archive(archive.path()));
  TRY(storage::validate_backup_db(snapshot.path(), manifest.schema_version));
  // The second test refuses a symbolic link at the destination even if its target is missing.
  if (path_exists(destination) || fs::is_symlink(destination, error)) {
    return fail("backup destination already exists");
  }
  if (const Status renamed = rename_file(archive.path(), destination); !renamed) {
    return fail("could not finalize backup: {}", renamed.error());
  }
  // Comes after the rename, so each earlier return still leaves the guard in charge of the
  // temporary archive.
  archive.keep();
  return BackupSummary{
      std::move(manifest), {std::string(settings_warning)}, 0, std::move(left_out)};
}

}  // namespace corvane::backup
