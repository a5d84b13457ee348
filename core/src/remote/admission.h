#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "bridge/outcome.h"
#include "peer/peer.h"
#include "remote/service.h"
#include "remote/wire/engineer_code.h"

namespace corvane::remote {

struct SharingSession;

// One of the places for connections that are not yet admitted; given back once, when released or
// destroyed.
class AdmissionPlace {
 public:
  explicit AdmissionPlace(std::shared_ptr<std::atomic<size_t>> taken_places);
  AdmissionPlace(AdmissionPlace&& other) noexcept = default;
  AdmissionPlace& operator=(AdmissionPlace&&) = delete;
  ~AdmissionPlace() { release(); }

  bool taken() const { return places_ != nullptr; }
  void release();

 private:
  std::shared_ptr<std::atomic<size_t>> places_;
};

struct Admission {
  std::shared_ptr<peer::Connection> connection;
  std::shared_ptr<SharingSession> session;
  std::string driver_name;
  wire::Secret secret{};
  std::shared_ptr<AdmissionPlace> place;
};

// The life of one connection to the driver: the hello is checked and answered; an admitted
// engineer is registered, gets the cached driver state and the engine's whole state, and is
// served until its connection ends, when it is removed. Runs on a thread of the link.
void serve_engineer(RemoteService& service, Admission admission);

// The reply message to an engineer's request `id`. One that would pass the engineer's limit is
// replaced by an error reply, so that a large export fails alone instead of ending the link.
std::string engineer_reply(const json::Value& id, const bridge::Reply& reply);

// A share waits longer for the relay than a dial, whose code already names the driver's ways in.
inline constexpr Milliseconds share_online_wait{6000};
inline constexpr Milliseconds dial_online_wait{3000};
Result<std::unique_ptr<peer::Endpoint>> open_endpoint(const ServiceOptions& options,
                                                      Milliseconds online_wait);

}  // namespace corvane::remote
