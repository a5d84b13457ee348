/*
 * Walks a data folder and gathers a line of text for what it finds wrong, and reads the stored
 * laps back for a caller to compare. damaged_files hands one list to the store, journal and folder
 * checks in turn; each appends to it and returns, so a fault found by one does not hide those of
 * the next. The store is opened read-only on both paths. The folder walk picks a check by file
 * name and passes over names it has no check for.
 */
#include "data_folder_check.h"

#include <regex>

#include "appdata/layout.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/storage/journal.h"
#include "recorder/reader.h"
#include "storage/sqlite/connection.h"

namespace corvane::endurance {
namespace {

namespace sqlite = storage::sqlite;

Path store_path(const Path& data_dir) {
  return data_dir / appdata::database_file;
}

// The first thing wrong, or nothing.
std::optional<std::string> store_damage(const Path& data_dir) {
  auto store = sqlite::Connection::open(store_path(data_dir), sqlite::Access::read_only);
  if (!store) {
    return fmt::format("gt7.db does not open: {}", store.error().message);
  }
  const auto verdicts = store->values<std::string>("PRAGMA integrity_check");
  if (!verdicts) {
    return fmt::format("gt7.db cannot be checked: {}", verdicts.error().message);
  }
  // A sound database answers with the single row "ok". Otherwise the rows are the faults
  // themselves, so the whole list is compared and then joined into the message.
  if (*verdicts != std::vector<std::string>{"ok"}) {
    return fmt::format("gt7.db fails its integrity check: {}", join(*verdicts, "; "));
  }
  // integrity_check does not look at foreign keys, hence a second query. The column name is quoted
  // because TABLE is an SQL keyword.
  const auto broken = store->values<std::string>("SELECT \"table\" FROM pragma_foreign_key_check");
  if (!broken) {
    return fmt::format("gt7.db cannot be checked: {}", broken.error().message);
  }
  if (!broken->empty()) {
    return fmt::format("gt7.db has {} rows with broken foreign keys, in {}", broken->size(),
                       broken->front());
  }
  return std::nullopt;
}

// A folder without a store passes, as there is nothing to open yet.
void check_store(const Path& data_dir, std::vector<std::string>& problems) {
  if (path_exists(store_path(data_dir))) {
    if (auto damage = store_damage(data_dir)) {
      problems.push_back(*std::move(damage));
    }
  }
}

void check_journal(const Path& data_dir, std::vector<std::string>& problems) {
  if (const auto writes = engine::Journal(store_path(data_dir)).load(); !writes) {
    problems.push_back(fmt::format("the pending journal does not load: {}", writes.error()));
  }
}

// Each write is appended as a line, which a kill can cut; whole lines must be JSON.
void check_rejected(const Path& file, std::vector<std::string>& problems) {
  const std::string text = read_file(file).value_or("");
  // Without a newline rfind gives npos, and adding 1 wraps to 0, so the entire text counts as cut.
  // With the line {} and then the tail {"E, the newline is at 2, whole is 3 and the size is 6: a
  // cut tail of 3 bytes.
  const size_t whole = text.rfind('\n') + 1;
  if (whole < text.size()) {
    problems.push_back(fmt::format("{} ends in a cut line", file.string()));
  }
  // The cut tail is left out here, so that it is reported once and not again as bad JSON.
  for (const std::string_view line : split_lines(std::string_view(text).substr(0, whole))) {
    if (!line.empty() && !json::parse(line)) {
      problems.push_back(fmt::format("{} holds a line that is not JSON", file.string()));
      return;
    }
  }
}

// A document is replaced through "name.tmp", which a kill may leave behind half written: that one
// is no document, and the next save replaces it.
bool is_document(const Path& file) {
  static const std::regex backup_copy(R"(\.bak\d+$)");
  const std::string name = file.filename().string();
  return name.ends_with(".json") || std::regex_search(name, backup_copy);
}

// The journal is a JSON file too, but it is left to check_journal: reading it here as well would
// report one damage twice.
void check_file(const Path& file, std::vector<std::string>& problems) {
  const std::string name = file.filename().string();
  if (name.ends_with(".rejected.jsonl")) {
    check_rejected(file, problems);
  } else if (name.ends_with(".gt7rec")) {
    if (const auto recording = recorder::read_recording(file); !recording) {
      problems.push_back(fmt::format("{} does not load: {}", file.string(), recording.error()));
    }
  } else if (is_document(file) && name != appdata::journal_file) {
    const auto text = read_file(file);
    if (!text || !json::parse(*text)) {
      problems.push_back(fmt::format("{} is not JSON", file.string()));
    }
  }
}

void check_folder(const Path& folder, std::vector<std::string>& problems) {
  for (const Path& entry : list_folder(folder)) {
    if (is_folder(entry)) {
      check_folder(entry, problems);
    } else {
      check_file(entry, problems);
    }
  }
}

// The scan fills by position, so these fields must keep the order of the SELECT in
// read_stored_laps.
storage::StoreResult<StoredLapRow> read_lap_row(const sqlite::Statement& row) {
  StoredLapRow lap;
  TRY(row.scan(lap.session_id, lap.lap_id, lap.lap, lap.time_ms));
  return lap;
}

}  // namespace

Result<std::vector<StoredLapRow>> read_stored_laps(const Path& data_dir) {
  if (!path_exists(store_path(data_dir))) {
    return std::vector<StoredLapRow>();
  }
  auto store = TRY(sqlite::Connection::open(store_path(data_dir), sqlite::Access::read_only));
  return TRY(TRY(store.query("SELECT session_id, lap_id, lap, time_ms FROM stored_laps "
                             "ORDER BY rowid"))
                 .read_all(read_lap_row));
}

std::vector<std::string> damaged_files(const Path& data_dir) {
  std::vector<std::string> problems;
  check_store(data_dir, problems);
  check_journal(data_dir, problems);
  check_folder(data_dir, problems);
  return problems;
}

}  // namespace corvane::endurance
