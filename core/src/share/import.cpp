/*
 * Reads a session file, rebuilds its laps and session from cleaned or checked values, and hands
 * them to storage in one call. Laps come first, because a file with none left is refused before
 * anything is stored. The driver's name is settled next, since it becomes part of the origin.
 */
#include "share/import.h"

#include <algorithm>

#include "analysis/analyze_lap.h"
#include "analysis/trace_blob.h"
#include "base/clock.h"
#include "base/encoding.h"
#include "share/session_file.h"
#include "storage/import.h"
#include "storage/sample_blob.h"

namespace corvane::share {
namespace {

// One hour in milliseconds; a lap of exactly that time is still accepted.
constexpr double max_lap_time_ms = 3'600'000;
constexpr std::string_view unnamed_driver = "?";

// Empty, which no blob is, for a text that is missing or not base64.
Bytes blob_bytes(const std::optional<std::string>& text) {
  return text ? from_base64(*text).value_or(Bytes()) : Bytes();
}

std::optional<std::string> cleaned(const std::optional<std::string>& text) {
  return text ? std::optional(clean_text(*text)) : std::nullopt;
}

storage::ImportedLap prepare_lap(FileLap sent) {
  storage::ImportedLap prepared{.lap = {.summary = std::move(sent.summary)}};
  // These names refer into `prepared.lap`, so assigning to them fills the result.
  auto& [summary, samples, trace] = prepared.lap;
  summary.lap_id = clean_text(summary.lap_id);
  summary.invalid_reason = cleaned(summary.invalid_reason);

  // Decoding serves as the check alone; what is kept is the blob in its encoded form.
  if (Bytes blob = blob_bytes(sent.samples); storage::decode_lap_samples(blob)) {
    samples = std::move(blob);
  }
  Bytes trace_blob = blob_bytes(sent.trace);
  if (const auto decoded = analysis::decode_trace_blob(trace_blob)) {
    trace = std::move(trace_blob);
    // The analysis comes from the trace, so a lap whose trace does not decode is imported without
    // one.
    prepared.analysis = analysis::analyze_lap(*decoded, static_cast<uint32_t>(summary.number),
                                              summary.valid, summary.time_ms, summary.fuel_used);
    prepared.analysis->lap_id = summary.lap_id;
  }
  // The flags follow the blobs that survived, whatever the file claimed.
  summary.has_samples = samples.has_value();
  summary.has_trace = trace.has_value();
  return prepared;
}

std::vector<storage::ImportedLap> prepare_laps(std::vector<FileLap> sent) {
  std::vector<storage::ImportedLap> laps;
  for (FileLap& lap : sent) {
    if (lap.summary.time_ms > 0 && lap.summary.time_ms <= max_lap_time_ms) {
      laps.push_back(prepare_lap(std::move(lap)));
    }
  }
  return laps;
}

storage::StoredSession prepare_session(const FileSession& sent, int64_t now_ms) {
  // The start is held between 0 and now, and the end between that start and now: a start of 500
  // with an end of 300 gives 500 for both.
  storage::StoredSession session{
      .started_ms = std::clamp<int64_t>(sent.started_ms, 0, now_ms),
      .car_code = sent.car_code,
      .car_name = clean_text(sent.car_name),
      .category = cleaned(sent.category),
      .track_name = clean_text(sent.track_name),
      .context = sent.context,
  };
  if (sent.ended_ms) {
    session.ended_ms = std::clamp(*sent.ended_ms, session.started_ms, now_ms);
  }
  // Without a game id the context is worked out from the car, category and track instead.
  if (!sent.context.game_id) {
    session.context =
        games::resolve_context(sent.car_code, sent.car_name, sent.category, sent.track_name);
  }
  return session;
}

}  // namespace

Result<ImportedSession> import_session(storage::Store& store, std::string_view text) {
  SessionFile file = TRY(read_session_file(text));
  const std::vector<storage::ImportedLap> laps = prepare_laps(std::move(file.laps));
  if (laps.empty()) {
    return fail("the session file has no readable laps");
  }
  std::string driver = clean_text(file.driver);
  if (driver.empty()) {
    driver = unnamed_driver;
  }
  const storage::StoredSession session = prepare_session(file.session, now_ms());
  // Id and driver together identify the source, so the same id from another driver has a different
  // origin. Id "a1" without a driver gives "a1:?".
  const std::string origin = fmt::format("{}:{}", clean_text(file.session.id), driver);
  std::string session_id = TRY(storage::import_session_file(store, session, driver, origin, laps));
  // Reports the number of laps kept, which may be lower than the number in the file.
  return ImportedSession{std::move(session_id), std::move(driver), laps.size(), session.track_name};
}

}  // namespace corvane::share
