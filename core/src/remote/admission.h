#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "base/json/value.h"
#include "bridge/outcome.h"
#include "peer/peer.h"
#include "remote/sharing.h"

namespace corvane::remote {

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
  std::shared_ptr<Sharing> share;
  std::shared_ptr<AdmissionPlace> place;
};

// The life of one connection to the driver: the hello is checked and answered; an admitted
// engineer is registered, gets the cached driver state and the engine's whole state, and is
// served until its connection ends, when it is removed. Runs on a thread of the link.
void serve_engineer(Admission admission);

// The reply message to an engineer's request `id`. One that would pass the engineer's limit is
// replaced by an error reply, so that a large export fails alone instead of ending the link.
std::string engineer_reply(const json::Value& id, const bridge::Reply& reply);

}  // namespace corvane::remote
