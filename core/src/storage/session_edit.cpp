/*
 * Applies a user's edit to a stored session: its title, notes and flags, and the game, car, track
 * and session type held in its context. `update_session_meta` reads the session, changes that copy
 * and writes it back within one write transaction. The context is touched only when the patch asks
 * for it, and is then either copied from another session or rebuilt from names.
 */
#include "storage/session_edit.h"

#include "base/text.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

constexpr size_t max_name_chars = 120;
constexpr size_t max_notes_chars = 8000;

// Drops control characters except newlines, then cuts, so that dropped characters do not count
// towards the limit.
std::string clean_text(std::string_view text, size_t max_chars) {
  std::string cleaned;
  for (const char32_t character : to_chars(text)) {
    if (character == U'\n' || !is_control(character)) {
      append_char(cleaned, character);
    }
  }
  return std::string(first_chars(cleaned, max_chars));
}

std::string clean_name(std::string_view name) {
  return std::string(trim(clean_text(name, max_name_chars)));
}

bool renames_game_car_or_track(const SessionPatch& patch) {
  return patch.game_id || patch.car_name || patch.track_name;
}

bool changes_context(const SessionPatch& patch) {
  return patch.context_session_id || patch.session_type || renames_game_car_or_track(patch);
}

StoreStatus adopt_context(Store& store, StoredSession& session, std::string_view donor_id) {
  const std::optional<StoredSession> donor = TRY(get_session(store, donor_id));
  if (!donor) {
    return fail("reference session not found");
  }
  // All three keys are required, since the copy replaces the session's whole context. The names
  // come along so that they agree with the keys.
  if (!donor->context.game_id || !donor->context.car_key || !donor->context.track_key) {
    return fail("reference context is unknown");
  }
  session.context = donor->context;
  session.car_name = donor->car_name;
  session.track_name = donor->track_name;
  return {};
}

// Derives the keys from the edited names, keeping each key that the edit leaves meaningful.
StoreStatus rebuild_context(StoredSession& session, const SessionPatch& patch) {
  const auto game = patch.game_id ? patch.game_id : session.context.game_id;
  if (!game) {
    return fail("choose a game before associating a car or track");
  }
  if (patch.car_name) {
    session.car_name = clean_name(*patch.car_name);
  }
  if (patch.track_name) {
    session.track_name = clean_name(*patch.track_name);
  }

  // Starts from keys derived from the names alone; the stored keys are put back below where they
  // still hold. After a change of game neither does, so both stay derived even if the names were
  // not edited.
  auto context = games::context_keys(*game, 0, session.car_name, session.track_name);
  const bool same_game = session.context.game_id == game;
  if (same_game && !patch.car_name) {
    context.car_key = session.context.car_key;
  }
  // Reached with a new track name or a new game: for GT7, "Spa" gives "gt7:track:manual:spa". An
  // empty or unknown name keeps what `context_keys` returned.
  if (same_game && !patch.track_name) {
    context.track_key = session.context.track_key;
  } else if (game == games::GameId::gt7 && !session.track_name.empty() &&
             session.track_name != "Unknown Track") {
    // GT7's own keys come from recognised tracks, never from names.
    context.track_key = "gt7:track:manual:" + to_lower(session.track_name);
  }
  session.context = std::move(context);
  return {};
}

StoreStatus edit_context(Store& store, StoredSession& session, const SessionPatch& patch) {
  if (session.status == "open") {
    return fail("end the live session before changing its context");
  }
  // Taken before the context is replaced: a donor's session type must not carry over, and a
  // rebuilt context starts without the stored one.
  const auto session_type = patch.session_type.value_or(session.context.session_type);
  // A donor session wins over names or a game in the same patch, which are then ignored. A patch
  // with only a session type takes neither branch and keeps its keys.
  if (patch.context_session_id) {
    TRY(adopt_context(store, session, *patch.context_session_id));
  } else if (renames_game_car_or_track(patch)) {
    TRY(rebuild_context(session, patch));
  }
  session.context.session_type = session_type;
  session.context.context_origin = games::context_origin::manual;
  return {};
}

}  // namespace

StoreResult<StoredSession> update_session_meta(Store& store, std::string_view session_id,
                                               const SessionPatch& patch) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  StoredSession session = TRY(require_session(store, session_id));
  if (patch.title) {
    session.title = clean_name(*patch.title);
  }
  if (patch.notes) {
    session.notes = clean_text(*patch.notes, max_notes_chars);
  }
  session.favorite = patch.favorite.value_or(session.favorite);
  session.excluded_from_stats = patch.excluded_from_stats.value_or(session.excluded_from_stats);
  // Kept apart from the context's update below: none of these columns fires
  // `session_combinations_update`, so a new title or note does not choose a representative again.
  TRY(store.execute(R"sql(
      UPDATE sessions SET title = ?2, notes = ?3, favorite = ?4, excluded_from_stats = ?5
      WHERE id = ?1)sql",
                    session_id, session.title, session.notes, session.favorite,
                    session.excluded_from_stats));

  // A patch without context fields skips this, so an open session can still be renamed or marked
  // as favorite. A refusal here returns before the commit.
  if (changes_context(patch)) {
    TRY(edit_context(store, session, patch));
    TRY(store.execute(
        "UPDATE sessions SET context = ?2, car_name = ?3, track_name = ?4 WHERE id = ?1",
        session_id, session.context, session.car_name, session.track_name));
  }
  TRY(transaction.commit());
  return session;
}

}  // namespace corvane::storage
