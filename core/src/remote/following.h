#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/channel.h"
#include "base/json/value.h"
#include "base/result.h"
#include "peer/peer.h"
#include "remote/driver_dial.h"
#include "remote/link_context.h"
#include "remote/pending_replies.h"
#include "remote/stop_flag.h"
#include "remote/wire/engineer_code.h"

namespace corvane::remote {

// The engineer's side of one connect, from the dial to leaving: the endpoint, the link to the
// driver, the requests forwarded over it and the driver's output on this app's windows. Its own
// lock guards its phase, the request slot and the kept driver state; the service's role lock
// comes before it, and the pending table's lock after it. No status of the follow reaches the
// page once it has been left, so its statuses are published under its lock. The link's threads
// hold it shared until they end.
class Following : public std::enable_shared_from_this<Following> {
 public:
  Following(LinkContext& link, wire::EngineerCode code, std::string engineer_name);

  // Publishes unless the follow has been left.
  void publish(RemoteStatus status);

  // Opens the endpoint and dials the driver; blocks. A dial that failed says why, also when the
  // follow was left meanwhile; "cancelled" when it was left before the endpoint opened. Leaving
  // closes the endpoint and so cuts the dial short.
  Result<DialedDriver> dial();
  // For a dial that got through, while the follow is the role's: requests may go out from now
  // on, "connected" is published with `path`, and the follow goes on on a thread of the link.
  void link_up(DialedDriver first, std::string path);

  // Ends the follow and publishes "off". Answers whether a link was up; then end_link() follows,
  // outside the role lock. Does nothing the second time.
  bool leave();
  // Answers the requests in flight with "connection lost" and closes the endpoint.
  void end_link();

  // Sends a request to the driver's app; the reply, or the error that ends the wait for it, goes
  // to `reply_to` once, within `Timing::reply`.
  void forward(std::string_view method, const json::Value& params, ReplyTo reply_to);

  // The followed driver's id and this connect's generation, while a connection is up.
  std::optional<json::Value> sync_source() const;
  bool is_source(std::string_view id, std::string_view generation) const;
  // The driver's last "driverState" event.
  std::optional<std::string> driver_state() const;

 private:
  enum class Phase { dialing, linked, left };

  void follow(DialedDriver first, Receiver<std::string> first_queue);
  bool stay_connected(const DialedDriver& driver, Receiver<std::string> queued);
  struct Redialled {
    DialedDriver driver;
    Receiver<std::string> queue;
  };
  std::optional<Redialled> dial_again(const std::string& driver_name);
  // Nothing once the follow has been left.
  std::optional<Receiver<std::string>> open_request_queue();
  void close_request_queue();
  void show_event(std::string_view payload);

  LinkContext& link_;
  const wire::EngineerCode code_;
  const std::string engineer_name_;
  // New at every connect.
  const std::string generation_;
  StopFlag stop_;
  PendingReplies pending_{link_.timing().clock};

  mutable std::mutex mutex_;
  Phase phase_ = Phase::dialing;
  std::shared_ptr<peer::Endpoint> endpoint_;
  // The driver's key in hex.
  std::string id_;
  // Present while a connection is up.
  std::optional<Sender<std::string>> requests_;
  std::optional<std::string> driver_state_;
};

}  // namespace corvane::remote
