#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "session/live_session.h"

// Choosing the lap that the live delta compares with. Whenever no new reference can be had, the
// one in place stays.
namespace corvane::session {

// Takes the lap that the mode asks for, from those that still have their samples. Gives nothing
// when the reference did not change, and does nothing while it is a stored lap.
std::optional<ReferenceUpdated> select_reference(LiveSession& session, ReferenceMode mode);

// The driver's choice of mode and, for `selected`, of a lap. It also lets go of a stored lap.
std::optional<ReferenceUpdated> request_reference(LiveSession& session, ReferenceMode mode,
                                                  std::optional<SelectedLap> lap,
                                                  std::optional<std::string> lap_id);

// Makes a stored lap the reference until the driver asks for another. The error is a message key:
// "reference.needTrack", "reference.otherTrack" or "reference.invalid". The caller, who knows the
// stored lap's id, sets `reference_lap_id`.
Result<ReferenceUpdated> set_reference_from_samples(LiveSession& session, int32_t lap,
                                                    std::span<const LapSample> samples,
                                                    double lap_time_ms);

}  // namespace corvane::session
