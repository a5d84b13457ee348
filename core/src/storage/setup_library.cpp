/*
 * Keeps the library of setups in one table and, in another, the setup attached to each session as
 * its own JSON copy. Setups enter the library through save_setup and are read from it through
 * read_setup_row, so the same validation applies both ways. A session must pass
 * require_own_live_session before a setup is made from it or attached to it. Changes that depend
 * on earlier reads share a write transaction with them, committed last.
 */
#include "storage/setup_library.h"

#include <algorithm>

#include "base/clock.h"
#include "base/text.h"
#include "base/uuid.h"
#include "storage/sessions.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage::setups {
namespace {

auto library_full() {
  return fail("setup library limit reached ({})", max_library_setups);
}

StoreResult<size_t> count_setups(Store& store) {
  return store.value<size_t>("SELECT COUNT(*) FROM setup_library");
}

StoreResult<StoredSession> require_own_live_session(Store& store, std::string_view session_id) {
  StoredSession session = TRY(require_session(store, session_id));
  if (!session.is_own() || !session.context.game_id || !session.context.car_key) {
    return fail("a saved setup requires an own live session with a known car");
  }
  return session;
}

StoreResult<SavedSetup> read_setup_row(const sqlite::Statement& row) {
  std::string id;
  std::string text;
  TRY(row.scan(id, text));
  SavedSetup setup = TRY(SavedSetup::parse_stored(text));
  // The id is stored both as a column and inside the JSON. Were they to differ, update_setup would
  // load by the one and save by the other, and so write to a different row.
  if (setup.id != id) {
    return fail("setup identity mismatch");
  }
  return setup;
}

StoreResult<SavedSetup> load_setup(Store& store, std::string_view id) {
  auto rows = TRY(store.query("SELECT id, data FROM setup_library WHERE id = ?1", id));
  if (!TRY(rows.next())) {
    return fail(no_rows);
  }
  return read_setup_row(rows);
}

// An edited setup keeps its row, and with it its place in the list.
StoreStatus save_setup(Store& store, const SavedSetup& setup) {
  const std::string text = json::write(setup);
  // Reading the text back before writing it applies the size limit and validate to new and edited
  // setups alike. This is where a name left blank by trimming or a repeated parameter key is
  // refused.
  TRY(SavedSetup::parse_stored(text));
  return store.execute(R"sql(
      INSERT INTO setup_library (id, data) VALUES (?1, ?2)
      ON CONFLICT (id) DO UPDATE SET data = excluded.data)sql",
                       setup.id, text);
}

std::vector<SetupParameter> tidy(std::vector<SetupParameter> parameters) {
  for (SetupParameter& parameter : parameters) {
    parameter.key = std::string(trim(parameter.key));
    parameter.unit = std::string(trim(parameter.unit));
  }
  // Sorting uses lower case, so "brake" comes before "Camber". Repeated keys are kept, for
  // save_setup to refuse.
  std::ranges::stable_sort(parameters, {}, &SetupParameter::folded_key);
  return parameters;
}

// Runs inside the caller's transaction, so the library setup cannot change between its load and
// the write of its copy.
StoreResult<SessionSetup> attach(Store& store, const StoredSession& session,
                                 std::string_view setup_id) {
  SavedSetup setup = TRY(load_setup(store, setup_id));
  if (!setup.matches_session(session.context)) {
    return fail("setup game, car or layout is incompatible");
  }
  SessionSetup attached{std::move(setup), static_cast<uint64_t>(now_ms())};
  TRY(store.execute(R"sql(
      INSERT INTO session_setups (session_id, data) VALUES (?1, ?2)
      ON CONFLICT (session_id) DO UPDATE SET data = excluded.data)sql",
                    session.id, attached));
  return attached;
}

}  // namespace

StoreResult<SavedSetup> add_setup(Store& store, SetupDraft draft) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  const StoredSession session = TRY(require_own_live_session(store, draft.session_id));
  // Counted inside the write transaction, so no other connection can add a setup between this
  // check and the insert. With 499 stored one more fits; with 500 it fails.
  if (TRY(count_setups(store)) >= max_library_setups) {
    return library_full();
  }
  SavedSetup setup{
      .id = new_uuid(),
      .name = std::string(trim(draft.name)),
      .notes = std::move(draft.notes),
      .game_id = *session.context.game_id,
      .car_key = *session.context.car_key,
      .car_name = session.car_name,
      .parameters = tidy(std::move(draft.parameters)),
      .created_ms = static_cast<uint64_t>(now_ms()),
  };
  if (draft.track_specific) {
    // A setup without a track key suits any track, so an unknown layout has to fail here rather
    // than be saved as a setup for all tracks.
    if (!session.context.track_key) {
      return fail("layout is unknown");
    }
    setup.track_key = session.context.track_key;
    setup.track_name = session.track_name;
  }
  TRY(save_setup(store, setup));
  TRY(transaction.commit());
  return setup;
}

StoreResult<SavedSetup> update_setup(Store& store, const SetupPatch& patch) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  SavedSetup setup = TRY(load_setup(store, patch.id));
  setup.name = trim(patch.name);
  setup.notes = patch.notes;
  TRY(save_setup(store, setup));
  TRY(transaction.commit());
  return setup;
}

StoreStatus delete_setup(Store& store, std::string_view id) {
  TRY(store.execute("DELETE FROM setup_library WHERE id = ?1", id));
  // Deleting an unknown id is no SQL error, so the row count is what reveals it.
  if (store.changed_rows() == 0) {
    return fail("setup not found");
  }
  return {};
}

StoreResult<std::vector<SavedSetup>> list_setups(Store& store) {
  // The comparison is strict, unlike the one in add_setup, so a full library of 500 can still be
  // listed.
  if (TRY(count_setups(store)) > max_library_setups) {
    return library_full();
  }
  auto rows = TRY(store.query("SELECT id, data FROM setup_library ORDER BY rowid DESC"));
  return rows.read_all(read_setup_row);
}

StoreResult<std::optional<SessionSetup>> assign_session_setup(
    Store& store, std::string_view session_id, std::optional<std::string_view> setup_id) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  const StoredSession session = TRY(require_own_live_session(store, session_id));
  std::optional<SessionSetup> attached;
  if (setup_id) {
    attached = TRY(attach(store, session, *setup_id));
  } else {
    // Deleting no row is not an error here, so clearing a session that has no setup succeeds.
    TRY(store.execute("DELETE FROM session_setups WHERE session_id = ?1", session_id));
  }
  TRY(transaction.commit());
  return attached;
}

StoreResult<std::optional<SessionSetup>> session_setup(Store& store, std::string_view session_id) {
  const auto text = TRY(store.find_value<std::string>(
      "SELECT data FROM session_setups WHERE session_id = ?1", session_id));
  // A missing row gives an empty result, while a stored text that fails to parse is an error.
  if (!text) {
    return std::nullopt;
  }
  return TRY(SessionSetup::parse_stored(*text));
}

}  // namespace corvane::storage::setups
