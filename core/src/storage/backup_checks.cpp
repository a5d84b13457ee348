/*
 * Reads a backup's database copy table by table and stops at the first thing that does not hold.
 * Control enters at validate_backup_db, which opens the file, settles the schema version and has
 * the structure checked before the payload checks query tables by name. Those checks parse the
 * stored JSON and, where a payload repeats its row's key, compare the two. They share nothing but
 * the read-only connection, and TRY carries a failure straight out to the caller.
 */
#include "storage/backup_checks.h"

#include "analysis/lap_analysis.h"
#include "base/json.h"
#include "base/text.h"
#include "games/context.h"
#include "session/lap_summary.h"
#include "session/session_event.h"
#include "storage/backup_rows.h"
#include "storage/race_history.h"
#include "storage/schema.h"
#include "storage/setup.h"
#include "storage/setup_library.h"

namespace corvane::storage {
namespace {

// The column name is formatted into the SQL because an identifier cannot be a bound parameter. It
// must therefore be a name fixed in the code, as both of the caller's are.
Status check_contexts(sqlite::Connection& connection, std::string_view column) {
  auto rows =
      TRY(connection.query(fmt::format("SELECT {0} FROM sessions WHERE {0} IS NOT NULL", column)));
  while (TRY(rows.next())) {
    const auto context = json::read<games::SessionContext>(TRY(rows.column<std::string>(0)));
    if (!context) {
      return fail("invalid sessions.{} payload in backup database: {}", column, context.error());
    }
  }
  return {};
}

Status check_laps(sqlite::Connection& connection) {
  auto rows =
      TRY(connection.query("SELECT lap_id,lap,time_ms,valid,data,analysis FROM stored_laps"));
  while (TRY(rows.next())) {
    const auto lap_id = TRY(rows.column<std::string>(0));
    const auto lap = TRY(rows.column<int64_t>(1));
    const auto time_ms = TRY(rows.column<double>(2));
    const auto valid = TRY(rows.column<bool>(3));
    const auto data = TRY(rows.column<std::string>(4));
    const auto analysis_text = TRY(rows.column<std::optional<std::string>>(5));
    const auto summary = json::read<session::LapSummary>(data);
    if (!summary) {
      return fail("invalid stored_laps.data payload in backup database: {}", summary.error());
    }
    // A lap's key is held twice, in the columns and in the JSON, and both must agree. A row whose
    // lap column says 4 while its payload says 1 is refused. A NaN time equals nothing, so it is
    // refused too.
    if (summary->lap_id != lap_id || summary->number != lap || !(summary->time_ms == time_ms) ||
        summary->valid != valid) {
      return fail("stored lap payload identity does not match its database key: {}", lap_id);
    }
    // A lap may be stored without an analysis, and NULL is then no fault.
    if (!analysis_text) {
      continue;
    }
    const auto analysis = analysis::LapAnalysis::deserialize(*analysis_text);
    if (!analysis) {
      return fail("invalid stored_laps.analysis payload in backup database: {}", analysis.error());
    }
    // An analysis with an empty lap id passes on that point, but its number, time and validity
    // must still match the row.
    if ((!analysis->lap_id.empty() && analysis->lap_id != lap_id) ||
        static_cast<int32_t>(analysis->lap) != lap || !(analysis->time_ms == time_ms) ||
        analysis->valid != valid) {
      return fail("stored lap analysis identity does not match its database key: {}", lap_id);
    }
  }
  return {};
}

Status check_events(sqlite::Connection& connection) {
  // This table is optional, unlike sessions and stored_laps, which check_structure demands.
  if (!TRY(table_exists(connection, "session_events"))) {
    return {};
  }
  auto rows = TRY(connection.query("SELECT event_id,at_ms,data FROM session_events"));
  while (TRY(rows.next())) {
    const auto event_id = TRY(rows.column<std::string>(0));
    const auto at_ms = TRY(rows.column<int64_t>(1));
    const auto event = json::read<session::SessionEvent>(TRY(rows.column<std::string>(2)));
    if (!event) {
      return fail("invalid session_events.data payload in backup database: {}", event.error());
    }
    // A blank id is refused even if the row's key is the same blank text.
    if (trim(event->id).empty() || event->id != event_id || event->at_ms != at_ms) {
      return fail("session event payload identity does not match its database key: {}", event_id);
    }
  }
  return {};
}

Status check_observations(sqlite::Connection& connection) {
  if (!TRY(table_exists(connection, "session_observations"))) {
    return {};
  }
  auto rows = TRY(connection.query("SELECT session_id,data FROM session_observations"));
  while (TRY(rows.next())) {
    const auto session_id = TRY(rows.column<std::string>(0));
    const auto observation = json::read<session::RaceObservation>(TRY(rows.column<std::string>(1)));
    if (!observation) {
      return fail("invalid session_observations.data payload in backup database: {}",
                  observation.error());
    }
    // A payload must be its own normalized form. Whatever normalizing would alter makes the two
    // differ and the row fail.
    if (normalize_observation(*observation) != *observation) {
      return fail("race observation is not normalized telemetry for session {}", session_id);
    }
  }
  return {};
}

// The version decides here, not the presence of the tables. A schema 5 copy returns at once, while
// from 6 on both tables are queried directly, and a copy without them fails on the query.
Status check_setups(sqlite::Connection& connection, int64_t version) {
  if (version < first_schema_with_setups) {
    return {};
  }
  auto library = TRY(connection.query("SELECT id,data FROM setup_library"));
  size_t budget = max_library_setups;
  while (TRY(library.next())) {
    const SavedSetup setup = TRY(SavedSetup::parse_stored(TRY(library.column<std::string>(1))));
    // The budget is tested before it is lowered, so exactly max_library_setups rows pass and the
    // next one fails.
    if (budget == 0 || TRY(library.column<std::string>(0)) != setup.id) {
      return fail("invalid setup library in backup");
    }
    --budget;
  }
  auto session_setups = TRY(connection.query("SELECT data FROM session_setups"));
  while (TRY(session_setups.next())) {
    // Only the parse matters here; the parsed value is dropped.
    TRY(SessionSetup::parse_stored(TRY(session_setups.column<std::string>(0))));
  }
  return {};
}

Status check_structure(sqlite::Connection& connection) {
  for (const std::string_view table : {"sessions", "stored_laps"}) {
    if (!TRY(table_exists(connection, table))) {
      return fail("backup database is missing table {}", table);
    }
  }
  // SQLite answers with the one word ok for a sound file and with a description of the damage
  // otherwise.
  const auto integrity = TRY(connection.value<std::string>("PRAGMA integrity_check"));
  if (integrity != "ok") {
    return fail("backup database integrity check failed: {}", integrity);
  }
  if (TRY(connection.find_value<std::string>("PRAGMA foreign_key_check"))) {
    return fail("backup database contains broken foreign keys");
  }
  return {};
}

}  // namespace

Status validate_backup_db(const std::filesystem::path& file, int64_t manifest_schema_version) {
  auto opened = open_backup_read_only(file);
  if (!opened) {
    return fail("invalid backup database: {}", opened.error().message);
  }
  sqlite::Connection& connection = *opened;
  const auto version = backup_schema_version(connection);
  if (!version) {
    return fail("backup database has no known schema: {}", version.error().message);
  }
  // Compared before the range, so a manifest that disagrees is reported as such even when the
  // database's version is unsupported as well.
  if (*version != manifest_schema_version) {
    return fail("backup schema manifest says {}, database contains {}", manifest_schema_version,
                *version);
  }
  if (*version < oldest_backup_schema || *version > newest_backup_schema) {
    return fail("unsupported database schema {}", *version);
  }
  // Must come before the payload checks, since check_laps and the column lookups take their tables
  // for granted.
  TRY(check_structure(connection));
  for (const std::string_view column : {"context", "captured_context"}) {
    if (TRY(column_exists(connection, "sessions", column))) {
      TRY(check_contexts(connection, column));
    }
  }
  TRY(check_laps(connection));
  TRY(check_events(connection));
  TRY(check_observations(connection));
  return check_setups(connection, *version);
}

}  // namespace corvane::storage
