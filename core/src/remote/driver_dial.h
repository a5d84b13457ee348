#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "peer/peer.h"
#include "remote/options.h"
#include "remote/wire/engineer_code.h"

namespace corvane::remote {

struct DialedDriver {
  // From the driver's accept; may be empty.
  std::string driver;
  std::shared_ptr<peer::Connection> connection;
  std::shared_ptr<peer::Stream> stream;
};

// Dials the driver of `code`, says hello and reads the answer. A refusal fails with its reason
// ("badCode", "version", "full", or "rejected" when it names none); the link's own failures with
// "timeout", "unreachable: ...", "unexpected answer" or the stream's words. The endpoint stays
// open for the caller.
Result<DialedDriver> dial_driver(peer::Endpoint& endpoint, const wire::EngineerCode& code,
                                 const std::string& engineer_name, const Timing& timing);

// Whether a followed driver's event may reach the windows: only what a driver's app sends.
bool accepted_driver_event(std::string_view event);

}  // namespace corvane::remote
