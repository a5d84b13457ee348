#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "session/session_event.h"
#include "storage/store.h"

// A session's race events, and the latest view of its standings.
namespace corvane::storage {

inline constexpr uint32_t max_race_history_events = 500;

inline constexpr const char* empty_event_id = "race event id is empty";

struct RaceHistory {
  std::vector<session::SessionEvent> events;  // The latest ones, oldest first.
  uint64_t total_events = 0;
  std::optional<session::RaceObservation> observation;
};
JSON_RECORD(RaceHistory, (events, total_events, observation))

// The form in which an observation is stored: without impossible positions and times, never final,
// and of the provenance "normalizedTelemetry". An observation is in that form when this leaves it
// as it is.
session::RaceObservation normalize_observation(session::RaceObservation observation);

// Stores the whole update or, on failure, none of it; the session must have a row. An event whose
// id is stored already is ignored, and a blank id fails with `empty_event_id`. The observation
// replaces an older one, and one of the same time only with the session's first `sessionEnded`.
StoreStatus store_race_update(Store& store, std::string_view session_id,
                              const session::RaceUpdate& update);

// `limit` is brought within 1 and `max_race_history_events`. An unknown session has an empty
// history.
StoreResult<RaceHistory> session_events_and_observation(Store& store, std::string_view session_id,
                                                        uint32_t limit);

}  // namespace corvane::storage
