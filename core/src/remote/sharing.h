#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "peer/peer.h"
#include "remote/engineer_outbox.h"
#include "remote/frame_board.h"
#include "remote/link_context.h"
#include "remote/shared_cell.h"
#include "remote/status.h"
#include "remote/wire/engineer_code.h"

namespace corvane::remote {

// What the engine's thread reaches of a share, through shared cells. It holds no connection, so
// that the engine's thread never ends one by letting go of it last.
struct ShareReach {
  struct Engineer {
    std::shared_ptr<EngineerOutbox> outbox;
    // Closed on a thread of the link when the engineer has fallen too far behind.
    std::weak_ptr<peer::Connection> connection;
  };
  // The registry's engineers, replaced whole whenever the registry changes; none once sharing
  // has stopped.
  SharedCell<const std::vector<Engineer>> engineers;
  FrameBoard frames;
};

// The driver's side of one share, from its start to its stop: the endpoint, the code and its
// secret, the loop that takes connections in, and the engineers admitted. Its own lock guards
// its phase, the registry and the cached driver state, and is held for no wait on the network;
// the service's role lock comes before it. The link's threads hold it shared until they end.
class Sharing : public std::enable_shared_from_this<Sharing> {
 public:
  Sharing(LinkContext& link, std::string driver_name);

  // Opens the endpoint, makes the code and starts taking connections in. Blocks while the relay
  // is asked for this app's address. Fails with the endpoint's error, or "cancelled" when the
  // share was stopped meanwhile.
  Result<std::string> open();
  // The share is the role's from now on; false once it has been stopped.
  bool go_live();
  // The code while the share is live.
  std::optional<std::string> live_code() const;
  // Sends every engineer away, closes the endpoint after `Timing::endpoint_close_delay` and
  // publishes "off". A share still opening is only marked, and its opening gives up.
  void stop();

  std::shared_ptr<ShareReach> reach() const { return reach_; }
  // The "driverState" event that every engineer gets first on admission.
  void keep_driver_state(std::string event);

  // For the admission of one connection.
  LinkContext& link() const { return link_; }
  const std::string& driver_name() const { return driver_name_; }
  const wire::Secret& secret() const { return secret_; }

  enum class Place { reserved, full, stopped };
  // Holds a place among the engineers for this connection until the engineer is registered or
  // given up. A stop meanwhile sends the connection away at once.
  Place reserve_place(const std::shared_ptr<peer::Connection>& connection);
  void give_up_place(const peer::Connection& connection);

  struct Registered {
    std::shared_ptr<EngineerOutbox> outbox;
    // The share's frames put before the engineer came.
    uint64_t frames_seen = 0;
  };
  // From here on the driver's events and frames reach the engineer, the cached driver state
  // first. Takes the place reserved for the connection; nothing when sharing stopped meanwhile,
  // which sent the connection away.
  std::optional<Registered> register_engineer(std::shared_ptr<peer::Connection> connection,
                                              uint64_t id, const std::string& name);
  void remove_engineer(uint64_t id);
  // The sharing status with the engineers as they stand, unless the share has stopped.
  void publish_engineers();

 private:
  struct Engineer {
    uint64_t id = 0;
    std::string name;
    std::shared_ptr<peer::Connection> connection;
    std::shared_ptr<EngineerOutbox> outbox;
  };
  enum class Phase { opening, live, stopped };

  void take_connections_in(std::shared_ptr<peer::Endpoint> endpoint);
  // Call with `mutex_` held, after every change of the registry.
  void registry_changed();

  LinkContext& link_;
  const std::string driver_name_;
  const wire::Secret secret_;
  const std::shared_ptr<ShareReach> reach_ = std::make_shared<ShareReach>();

  mutable std::mutex mutex_;
  Phase phase_ = Phase::opening;
  std::string code_;
  std::shared_ptr<peer::Endpoint> endpoint_;
  std::vector<Engineer> registry_;
  // The connections promised a place: their hellos passed the checks and are being answered.
  std::vector<std::shared_ptr<peer::Connection>> admitting_;
  std::optional<std::string> driver_state_;
};

}  // namespace corvane::remote
