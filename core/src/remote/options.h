#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/file.h"
#include "base/result.h"
#include "base/wait_clock.h"
#include "engine/frame_slot.h"
#include "peer/peer.h"
#include "remote/data_gate.h"
#include "remote/stop_flag.h"

// The engineer link's limits, time limits and texts, and what the app hands the link.
namespace corvane::remote {

inline constexpr size_t max_engineers = 4;
inline constexpr size_t admission_places = 8;
inline constexpr size_t max_queued_messages = 1024;
// Requests of one engineer that run at once; the next is read when one of them has answered.
inline constexpr size_t max_engineer_requests = 4;
inline constexpr size_t max_name_chars = 40;
inline constexpr uint32_t max_failed_dials = 30;
inline constexpr Milliseconds first_redial_wait{1000};
inline constexpr Milliseconds longest_redial_wait{10'000};

// The event by which a driver's app tells its engineers which game and screen it shows.
inline constexpr std::string_view driver_state_event = "driverState";
inline constexpr std::string_view driver_unreachable = "the driver is not reachable right now";
inline constexpr std::string_view connection_lost = "connection lost";
inline constexpr std::string_view no_answer = "the driver's app did not answer";

// Opens an endpoint of the peer link; the shell hands in the real one.
using EndpointFactory =
    std::function<Result<std::unique_ptr<peer::Endpoint>>(peer::EndpointOptions options)>;
// Sends one serialised interface event to every window of this app. Never waits.
using EventSink = std::function<void(std::string_view event)>;

// The link's time limits and the clock that they are measured on. Tests shorten them, move the
// clock on, and replace the wait between re-dials.
struct Timing {
  std::shared_ptr<const WaitClock> clock = steady_wait_clock();
  Instant deadline(Milliseconds limit) const { return clock->now() + limit; }
  Milliseconds hello{10'000};
  Milliseconds dial{20'000};
  Milliseconds answer{10'000};
  Milliseconds reply{60'000};
  Milliseconds refusal_linger{300};
  Milliseconds endpoint_close_delay{200};
  Milliseconds frame_period{50};
  // A write to an engineer that waits this long means that the engineer has stopped reading.
  Milliseconds stalled_write{30'000};
  // The wait before a re-dial, which ends early once `stop` is set; without one, a wait on
  // `clock`.
  std::function<void(Milliseconds wait, const StopFlag& stop)> pause;
};

struct ServiceOptions {
  Path data_dir;
  EventSink sink;
  // The windows' latest-frame mailbox: a followed driver's frames go there.
  engine::FrameSlot* frames = nullptr;
  // The app's one data gate.
  DataGate* gate = nullptr;
  EndpointFactory endpoints;
  // "host:port" of the relay; empty for none.
  std::string relay;
  Timing timing;
};

}  // namespace corvane::remote
