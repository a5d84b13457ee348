#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "bridge/outcome.h"
#include "peer/peer.h"
#include "remote/engineer_outbox.h"
#include "remote/frame_board.h"
#include "remote/pending_replies.h"
#include "remote/shared_cell.h"
#include "remote/stop_flag.h"
#include "remote/wire/engineer_code.h"

// What the parts of the link share behind the service's role lock. Lock order: the role lock,
// then a session's registry or driver-state lock, or a link's requests lock and then its pending
// table's lock. None is held across a wait on the network. The engine's thread takes none of them:
// it reaches the engineers through a share's `ShareReach`.
namespace corvane::remote {

struct EngineerEntry {
  uint64_t id = 0;
  std::string name;
  std::shared_ptr<peer::Connection> connection;
  std::shared_ptr<EngineerOutbox> outbox;
};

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

struct SharingSession {
  std::string code;
  std::shared_ptr<peer::Endpoint> endpoint;

  const std::shared_ptr<ShareReach> reach = std::make_shared<ShareReach>();

  std::mutex registry_mutex;
  std::vector<EngineerEntry> registry;
  // Places promised to hellos that passed the checks and are being answered.
  size_t reserved = 0;
  // Set when sharing stops: an engineer still being admitted is sent away like the others.
  bool stopped = false;

  std::mutex driver_state_mutex;
  std::optional<std::string> driver_state;

  // Call with `registry_mutex` held, after every change of the registry.
  void registry_changed() {
    auto engineers = std::make_shared<std::vector<ShareReach::Engineer>>();
    if (!stopped) {
      for (const EngineerEntry& entry : registry) {
        engineers->push_back({.outbox = entry.outbox, .connection = entry.connection});
      }
    }
    reach->engineers.set(std::move(engineers));
  }
};

// Shared by the link in the role and its follow task.
struct LinkShared {
  std::shared_ptr<StopFlag> stop;
  std::mutex requests_mutex;
  // Present while a connection is up.
  std::optional<Sender<std::string>> requests;
  PendingReplies pending;
};

struct DriverLink {
  // The driver's key in hex.
  std::string id;
  // New at every connect.
  std::string generation;
  std::shared_ptr<peer::Endpoint> endpoint;
  std::shared_ptr<LinkShared> shared;
};

// The endpoint of a connect that is dialling, so that leaving can cut the dial short.
struct DialingEndpoint {
  std::mutex mutex;
  std::shared_ptr<peer::Endpoint> endpoint;
  bool abandoned = false;
};

struct Starting {
  std::shared_ptr<StopFlag> cancel;
  // A share start, not a connect.
  bool sharing = false;
  // A connect's; none for a share start.
  std::shared_ptr<DialingEndpoint> dialing;
};

struct Role {
  std::variant<std::monostate, Starting, std::shared_ptr<SharingSession>, DriverLink> value;
};

}  // namespace corvane::remote
