#pragma once

#include <memory>
#include <string>

#include "base/channel.h"
#include "base/result.h"
#include "peer/peer.h"
#include "remote/service.h"
#include "remote/wire/engineer_code.h"

namespace corvane::remote {

struct LinkShared;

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

// What the follow task keeps for the whole follow.
struct Follow {
  std::shared_ptr<LinkShared> shared;
  std::string driver_name;
  std::string engineer_name;
  std::shared_ptr<peer::Endpoint> endpoint;
  wire::EngineerCode code;
};

// Shows the driver's session on this app's windows over `first`, dials again after every loss on
// the fixed schedule, and ends when told to stop, when the driver stops sharing or refuses, or
// after `max_failed_dials` failed dials in a row. Runs on a thread of the link.
// `first_queue` takes the requests for `first`; its sending end is in the link's request slot.
void follow_driver(RemoteService& service, const Follow& follow, DialedDriver first,
                   Receiver<std::string> first_queue);

// A fresh queue for the requests of a new connection, whose sending end the link then holds.
Receiver<std::string> open_request_queue(LinkShared& shared);

// Whether a followed driver's event may reach the windows: only what a driver's app sends.
bool accepted_driver_event(std::string_view event);

}  // namespace corvane::remote
