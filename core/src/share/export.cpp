/*
 * Turns a stored session and its laps into the JSON text of a session file. Both entry points look
 * the session up first and pass on a failed lookup; the upload variant adds its conditions and
 * then hands over to the ordinary build.
 */
#include "share/export.h"

#include "base/build_settings.h"
#include "base/clock.h"
#include "base/encoding.h"
#include "base/json.h"
#include "share/session_file.h"
#include "storage/laps.h"
#include "storage/sessions.h"

namespace corvane::share {
namespace {

// An absent blob stays absent rather than becoming an empty text.
std::optional<std::string> blob_text(const std::optional<Bytes>& blob) {
  return blob ? std::optional(to_base64(*blob)) : std::nullopt;
}

FileSession file_session(const storage::StoredSession& session) {
  return {.context = session.context,
          .id = session.id,
          .started_ms = session.started_ms,
          .ended_ms = session.ended_ms,
          .car_code = session.car_code,
          .car_name = session.car_name,
          .category = session.category,
          .track_name = session.track_name};
}

}  // namespace

Result<std::string> build_session_file(storage::Store& store, std::string_view session_id,
                                       std::string_view driver) {
  const storage::StoredSession session = TRY(storage::require_session(store, session_id));
  // A driver stored with the session wins over the argument, which is cleaned before use.
  SessionFile file{.app_version = std::string(build::version),
                   .driver = session.driver.value_or(clean_text(driver)),
                   .exported_ms = now_ms(),
                   .session = file_session(session)};
  for (const storage::StoredLap& lap : TRY(storage::list_laps_with_blobs(store, session_id))) {
    file.laps.push_back({lap.summary, blob_text(lap.samples), blob_text(lap.trace)});
  }
  // Checked here because read_session_file refuses a file without laps.
  if (file.laps.empty()) {
    return fail("this session has no laps");
  }
  return json::write(file);
}

Result<std::string> export_online_session(storage::Store& store, std::string_view session_id,
                                          std::string_view driver) {
  const storage::StoredSession session = TRY(storage::require_session(store, session_id));
  // All three must hold: the user's own session, status "closed" and a recorded end time.
  if (!session.is_own() || session.status != "closed" || !session.ended_ms) {
    return fail("only completed own sessions can be uploaded");
  }
  return build_session_file(store, session_id, driver);
}

}  // namespace corvane::share
