#include "storage/store_rebuild.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <set>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>
#include <unistd.h>

#include "appdata/atomic_write.h"
#include "base/descriptor.h"
#include "base/file.h"
#include "logging/log.h"
#include "storage/damage.h"
#include "storage/laps.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

using sqlite::Connection;
using sqlite::Parameter;

constexpr logging::Target logger("corvane_core::storage");

std::atomic<uint64_t> replacements{0};

// The tables that hold what the driver made, parents before the rows that refer to them. The
// schema's version is the new store's own, and the combinations follow the sessions by trigger.
constexpr auto kept_tables = std::to_array<std::string_view>({
    "sessions",
    "stored_laps",
    "saved_reference_laps",
    "session_events",
    "session_observations",
    "setup_library",
    "session_setups",
    "lap_ranking_consents",
    "lap_rank_outbox",
});

// The files that SQLite keeps beside a store in WAL mode, tied to its name.
Path beside(const Path& file, std::string_view suffix) {
  return Path(file) += suffix;
}

void remove_with_beside(const Path& file) {
  for (const std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
    std::ignore = remove_file(beside(file, suffix));
  }
}

uint64_t size_or_zero(const Path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  return error ? 0 : size;
}

// Folds what the log beside the store holds into the file itself, so that the file alone is the
// whole store: a copy of it under another name reads without the log.
Status fold_in_log(const Path& file) {
  const Path log = beside(file, "-wal");
  if (size_or_zero(log) == 0) {
    return {};
  }
  {
    Connection store = TRY(Connection::open(file, sqlite::Access::read_write));
    TRY(store.values<int64_t>("PRAGMA wal_checkpoint(TRUNCATE)"));
  }
  if (size_or_zero(log) != 0) {
    return fail("the log of the damaged history could not be folded into it");
  }
  return {};
}

StoreResult<std::vector<std::string>> columns_of(Connection& connection, std::string_view table) {
  auto rows = TRY(connection.query(fmt::format("PRAGMA table_info({})", table)));
  std::vector<std::string> columns;
  while (TRY(rows.next())) {
    columns.push_back(TRY(rows.column<std::string>(1)));
  }
  return columns;
}

// Copies the readable rows of one table of the damaged store into the new one. A page that does
// not read stops a scan; the scan then goes on past it, found by rowids alone.
class TableSalvage {
 public:
  TableSalvage(Connection& damaged, Store& fresh, std::string_view table)
      : damaged_(damaged), fresh_(fresh), table_(table) {}

  Status run(RebuiltStore& rebuilt) {
    const std::vector<std::string> columns = TRY(shared_columns());
    if (columns.empty()) {
      return {};
    }
    columns_ = static_cast<int>(columns.size());
    const std::string list = fmt::format("{}", fmt::join(columns, ","));
    select_ = fmt::format("SELECT rowid,{} FROM {} WHERE rowid >= ?1 ORDER BY rowid", list, table_);
    select_one_ = fmt::format("SELECT rowid,{} FROM {} WHERE rowid = ?1", list, table_);
    std::vector<std::string> placeholders;
    for (size_t i = 1; i <= columns.size(); ++i) {
      placeholders.push_back(fmt::format("?{}", i));
    }
    insert_ = TRY(fresh_.prepare(fmt::format("INSERT OR IGNORE INTO {}({}) VALUES({})", table_,
                                             list, fmt::join(placeholders, ","))));
    // The table's indexes often still count the rows of a page that does not read.
    const auto total = damaged_.value<int64_t>(fmt::format("SELECT count(*) FROM {}", table_));
    TRY(copy_all());
    const uint64_t unread =
        total ? static_cast<uint64_t>(std::max<int64_t>(*total - read_, 0)) : unread_rows_;
    if (!total || unread != 0 || refused_ != 0) {
      logger.warn("of the damaged history's {}, {} rows read, {} refused, {} lost", table_, read_,
                  refused_, unread);
    }
    rebuilt.rows_kept += static_cast<uint64_t>(read_) - refused_;
    rebuilt.rows_lost += unread + refused_;
    return {};
  }

 private:
  StoreResult<std::vector<std::string>> shared_columns() {
    const auto old_columns = columns_of(damaged_, table_);
    if (!old_columns) {
      logger.warn("the damaged history's table {} cannot be read: {}", table_,
                  old_columns.error().message);
      return std::vector<std::string>();
    }
    const std::vector<std::string> new_columns = TRY(columns_of(fresh_, table_));
    std::vector<std::string> shared;
    for (const std::string& column : *old_columns) {
      if (std::ranges::find(new_columns, column) != new_columns.end()) {
        shared.push_back(column);
      }
    }
    return shared;
  }

  Status copy_all() {
    int64_t from = std::numeric_limits<int64_t>::min();
    while (true) {
      const int64_t scanned_from = from;
      const StoreResult<bool> finished = scan_from(from);
      if (finished && *finished) {
        return {};
      }
      if (!finished && !is_damage(finished.error())) {
        return fail(finished.error().message);
      }
      const std::optional<int64_t> next = first_readable_from(from);
      if (!next) {
        return {};
      }
      // The row found may be one whose own pages do not read.
      auto one = TRY(damaged_.query(select_one_, *next));
      const StoreResult<bool> found = one.next();
      // Read alone, but not by the scan that stopped there: it is passed over all the same.
      const bool readable = found && *found && !(*next == from && from == scanned_from);
      // Rowids count up from 1, so the gap says how many rows went, where the count cannot.
      const uint64_t gap = from == std::numeric_limits<int64_t>::min()
                               ? 0
                               : static_cast<uint64_t>(*next) - static_cast<uint64_t>(from);
      unread_rows_ += gap + (readable ? 0 : 1);
      if (*next == std::numeric_limits<int64_t>::max() && !readable) {
        return {};
      }
      from = readable ? *next : *next + 1;
    }
  }

  // Copies the rows from rowid `from` on until the table ends (true) or a row does not read (the
  // error). `from` follows the rows copied.
  StoreResult<bool> scan_from(int64_t& from) {
    auto rows = TRY(damaged_.query(select_, from));
    while (TRY(rows.next())) {
      TRY(copy_row(rows));
      const int64_t rowid = TRY(rows.column<int64_t>(0));
      if (rowid == std::numeric_limits<int64_t>::max()) {
        return true;
      }
      from = rowid + 1;
    }
    return true;
  }

  StoreStatus copy_row(const sqlite::Statement& row) {
    std::vector<Parameter> values;
    for (int i = 1; i <= columns_; ++i) {
      values.push_back(TRY(row.column<Parameter>(i)));
    }
    ++read_;
    TRY(insert_->bind(values));
    if (const StoreResult<bool> inserted = insert_->next(); !inserted) {
      // A row whose parent was lost has nothing to belong to; anything else stops the rebuild.
      if ((inserted.error().sqlite_code & 0xff) != SQLITE_CONSTRAINT) {
        return tl::unexpected(inserted.error());
      }
      ++refused_;
    }
    return {};
  }

  static bool is_damage(const StoreError& error) {
    const int primary = error.sqlite_code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }

  // The first rowid from `from` on, or nothing when there is none; a page that does not read
  // fails.
  std::optional<std::optional<int64_t>> probe(int64_t from) {
    auto found = damaged_.find_value<int64_t>(
        fmt::format("SELECT rowid FROM {} WHERE rowid >= ?1 ORDER BY rowid LIMIT 1", table_), from);
    if (!found) {
      return std::nullopt;
    }
    return *found;
  }

  // The first rowid from `from` on past the pages that do not read, found by seeking ever further
  // and then halving the distance back; nothing when no row past them reads.
  std::optional<int64_t> first_readable_from(int64_t from) {
    if (const auto found = probe(from)) {
      return *found;
    }
    // Distances in unsigned arithmetic, which reaches across the whole range of rowids.
    const uint64_t room =
        static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - static_cast<uint64_t>(from);
    int64_t failing = from;
    int64_t reading = 0;
    for (uint64_t step = 1;; step = step > room / 2 ? room : step * 2) {
      const uint64_t distance = std::min(step, room);
      const int64_t at = static_cast<int64_t>(static_cast<uint64_t>(from) + distance);
      if (probe(at)) {
        reading = at;
        break;
      }
      if (distance == room) {
        return std::nullopt;
      }
      failing = at;
    }
    while (static_cast<uint64_t>(reading) - static_cast<uint64_t>(failing) > 1) {
      const int64_t middle = static_cast<int64_t>(
          static_cast<uint64_t>(failing) +
          (static_cast<uint64_t>(reading) - static_cast<uint64_t>(failing)) / 2);
      (probe(middle) ? reading : failing) = middle;
    }
    return probe(reading).value_or(std::nullopt);
  }

  Connection& damaged_;
  Store& fresh_;
  const std::string_view table_;
  std::string select_;
  std::string select_one_;
  std::optional<sqlite::Statement> insert_;
  int columns_ = 0;
  int64_t read_ = 0;
  uint64_t refused_ = 0;
  uint64_t unread_rows_ = 0;
};

Status salvage(const Path& damaged_file, Store& fresh, RebuiltStore& rebuilt) {
  // Immutable: the copy set aside is read alone, and the damage that its reads meet is its own.
  auto damaged = Connection::open(damaged_file, sqlite::Access::immutable);
  if (!damaged) {
    logger.warn("the damaged history cannot be opened to keep what it holds: {}",
                damaged.error().message);
    return {};
  }
  auto writing = TRY(sqlite::Transaction::begin_write(fresh));
  for (const std::string_view table : kept_tables) {
    TRY(TableSalvage(*damaged, fresh, table).run(rebuilt));
  }
  // The totals on a session's row count the laps it kept.
  for (const std::string& id : TRY(fresh.values<std::string>("SELECT id FROM sessions"))) {
    TRY(count_session_laps(fresh, id));
  }
  TRY(writing.commit());
  return {};
}

Status sync_file(const Path& file) {
  File opened = TRY(File::open(file));
  return opened.sync();
}

Result<RebuiltStore> build(const Path& damaged, const Path& staging, const Path& backup_path,
                           std::string_view backup_id,
                           const std::map<std::string, std::string>& recording_paths,
                           const Path& recordings_dir) {
  RebuiltStore rebuilt{.damaged = damaged};
  {
    Store fresh = TRY(open(staging));
    TRY(salvage(damaged, fresh, rebuilt));
    rebuilt.merge =
        TRY(import_backup_db(fresh, backup_path, backup_id, recording_paths, recordings_dir));
  }
  // Closed, its log is folded in; the new file alone is the store.
  const DamageVerdict verdict = check_store(staging);
  if (verdict.damaged) {
    return fail("the history built anew does not check: {}", fmt::join(verdict.findings, "; "));
  }
  TRY(sync_file(staging));
  // The check's connection leaves SQLite's empty files beside it, which are of no use to the store.
  TRY(fold_in_log(staging));
  std::ignore = remove_file(beside(staging, "-wal"));
  std::ignore = remove_file(beside(staging, "-shm"));
  return rebuilt;
}

}  // namespace

Result<RebuiltStore> rebuild_store(const Path& file, const Path& staging, const Path& backup_path,
                                   std::string_view backup_id,
                                   const std::map<std::string, std::string>& recording_paths,
                                   const Path& recordings_dir) {
  TRY(fold_in_log(file));
  const Path aside = TRY(appdata::free_damaged_name(file));
  // A second name for the damaged file, which it keeps once the new store has taken the first.
  if (::link(file.c_str(), aside.c_str()) != 0) {
    return fail("could not keep the damaged history at {}: {}", aside.string(), os_error_text());
  }
  auto rebuilt = build(aside, staging, backup_path, backup_id, recording_paths, recordings_dir);
  Status swapped = rebuilt ? Status() : Status(fail(rebuilt.error()));
  if (swapped) {
    // Both are empty once the log is folded in; left, they would be read as the new store's.
    std::ignore = remove_file(beside(file, "-wal"));
    std::ignore = remove_file(beside(file, "-shm"));
    swapped = rename_file(staging, file);
  }
  if (!swapped) {
    remove_with_beside(staging);
    std::ignore = remove_file(aside);
    return fail(swapped.error());
  }
  if (auto folder = File::open_folder(file.parent_path())) {
    std::ignore = folder->sync();
  }
  ++replacements;
  logger.warn("the damaged history was rebuilt: {} rows kept, {} lost, the damaged file kept at {}",
              rebuilt->rows_kept, rebuilt->rows_lost, aside.string());
  return rebuilt;
}

uint64_t store_replacements() {
  return replacements.load();
}

}  // namespace corvane::storage
