/*
 * Stores named bookmarks on laps and reads them back joined with the lap and its session. Names
 * are validated before the store is touched; saving and renaming then work in a write transaction,
 * and saving also checks that the lap can serve as a reference. Both read the result back through
 * load_saved_reference before committing, so callers get the row as stored. Single loads and lists
 * share reference_query and read_reference_row, which must agree on the columns.
 */
#include "storage/references.h"

#include <fmt/format.h>

#include "base/clock.h"
#include "base/text.h"
#include "base/uuid.h"
#include "storage/lap_times.h"
#include "storage/sample_blob.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

constexpr size_t max_name_chars = 120;

// The column order must match the scan in read_reference_row. The inner joins drop a reference
// whose session or lap is missing. The trace is reduced to whether it is NULL, so its content is
// not returned.
std::string reference_query(std::string_view clauses) {
  std::string sql = R"sql(
      SELECT r.id, r.name, r.created_ms, r.session_id, r.lap_id, l.lap, l.time_ms, s.car_name,
             s.track_name, s.driver, typeof(l.trace) <> 'null', s.context
      FROM saved_reference_laps r
      JOIN sessions s ON s.id = r.session_id
      JOIN stored_laps l ON l.session_id = r.session_id AND l.lap_id = r.lap_id )sql";
  return sql.append(clauses);
}

StoreResult<SavedReference> read_reference_row(const sqlite::Statement& row) {
  SavedReference r;
  TRY(row.scan(r.id, r.name, r.created_ms, r.session_id, r.lap_id, r.lap, r.time_ms, r.car_name,
               r.track_name, r.driver, r.has_trace, r.context));
  return r;
}

StoreResult<SavedReference> load_saved_reference(Store& store, std::string_view id) {
  auto rows = TRY(store.query(reference_query("WHERE r.id = ?1"), id));
  if (!TRY(rows.next())) {
    return fail("saved reference not found");
  }
  return read_reference_row(rows);
}

// The result is a view into the caller's text and lives no longer than that. Trimming first lets
// "\tPole " pass as "Pole", while the tab inside "a\tb" is refused.
StoreResult<std::string_view> validate_reference_name(std::string_view name) {
  name = trim(name);
  if (name.empty() || char_count(name) > max_name_chars || has_controls(name)) {
    return fail("reference name must be 1 to 120 characters without control characters");
  }
  return name;
}

// Whether the key names a real car or track (`kind`) of the game.
bool is_known_key(const std::optional<std::string>& key, games::GameId game,
                  std::string_view kind) {
  // For game acc and kind car the prefix is "acc:car:". The key "acc:car: Unknown CAR" leaves "
  // Unknown CAR", which becomes "unknown car" and is refused. A key with another game's prefix
  // fails at once.
  const std::string prefix = fmt::format("{}:{}:", json::name_of(game), kind);
  if (!key || !key->starts_with(prefix)) {
    return false;
  }
  const std::string name = to_ascii_lower(trim(std::string_view(*key).substr(prefix.size())));
  return !name.empty() && !has_controls(name) && name != "unknown" &&
         name != fmt::format("unknown {}", kind);
}

// The first test that fails decides the message, so a lap with several problems reports the
// earliest: existence, context, validity, then samples.
StoreStatus check_reference_lap(Store& store, std::string_view session_id,
                                std::string_view lap_id) {
  auto row = TRY(store.query(R"sql(
      SELECT s.context, l.data, l.samples FROM sessions s JOIN stored_laps l ON l.session_id = s.id
      WHERE s.id = ?1 AND l.lap_id = ?2)sql",
                             session_id, lap_id));
  if (!TRY(row.next())) {
    return fail("stored lap not found");
  }
  const auto context = TRY(row.column<games::SessionContext>(0));
  // game_id is tested first because the calls after it dereference it.
  if (!context.game_id || !is_known_key(context.car_key, *context.game_id, "car") ||
      !is_known_key(context.track_key, *context.game_id, "track")) {
    return fail("session context is incomplete");
  }
  if (!is_official_valid_lap(TRY(row.column<session::LapSummary>(1)))) {
    return fail("lap is not an official valid lap");
  }
  // A NULL blob becomes empty bytes here, so missing and undecodable samples end in the same error
  // below.
  const auto samples = decode_lap_samples(row.column<Bytes>(2).value_or(Bytes()));
  if (!samples || samples->empty()) {
    return fail("lap samples are missing or corrupt");
  }
  return {};
}

}  // namespace

StoreResult<std::vector<SavedReference>> list_saved_references(Store& store,
                                                               const ReferenceFilter& filter) {
  // An unset filter field binds as NULL and switches its condition off; the fields that are set
  // must all match. The id settles the order of references with equal created_ms.
  auto rows = TRY(store.query(reference_query(R"sql(
      WHERE (?1 IS NULL OR json_extract(s.context, '$.gameId') = ?1)
        AND (?2 IS NULL OR json_extract(s.context, '$.carKey') = ?2)
        AND (?3 IS NULL OR json_extract(s.context, '$.trackKey') = ?3)
      ORDER BY r.created_ms DESC, r.id)sql"),
                              filter.game_id, filter.car_key, filter.track_key));
  return rows.read_all(read_reference_row);
}

StoreResult<SavedReference> save_reference(Store& store, std::string_view session_id,
                                           std::string_view lap_id, std::string_view name) {
  name = TRY(validate_reference_name(name));
  // The check and the insert share one transaction, so the lap that was checked is the lap that
  // gets the reference.
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  TRY(check_reference_lap(store, session_id, lap_id));
  // If the lap already has a reference, only its name changes: id and created_ms stay and the new
  // uuid is discarded. RETURNING gives the id that is really in the table, which the load below
  // needs.
  const std::string id = TRY(store.value<std::string>(
      R"sql(
      INSERT INTO saved_reference_laps (id, name, created_ms, session_id, lap_id)
      VALUES (?1, ?2, ?3, ?4, ?5)
      ON CONFLICT (session_id, lap_id) DO UPDATE SET name = excluded.name
      RETURNING id)sql",
      new_uuid(), name, now_ms(), session_id, lap_id));
  SavedReference reference = TRY(load_saved_reference(store, id));
  TRY(transaction.commit());
  return reference;
}

StoreResult<SavedReference> rename_saved_reference(Store& store, std::string_view id,
                                                   std::string_view name) {
  name = TRY(validate_reference_name(name));
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  // An unknown id updates no row and raises no error. The load that follows turns this into "saved
  // reference not found" and returns before the commit.
  TRY(store.execute("UPDATE saved_reference_laps SET name = ?2 WHERE id = ?1", id, name));
  SavedReference reference = TRY(load_saved_reference(store, id));
  TRY(transaction.commit());
  return reference;
}

StoreStatus delete_saved_reference(Store& store, std::string_view id) {
  return store.execute("DELETE FROM saved_reference_laps WHERE id = ?1", id);
}

}  // namespace corvane::storage
