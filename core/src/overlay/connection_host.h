#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/json.h"
#include "bridge/outcome.h"
#include "overlay/page_mailbox.h"

namespace corvane::overlay {

// A file of the embedded interface.
struct Asset {
  std::string content_type;
  std::string bytes;
};

// Takes a path without its leading '/' ("index.html" for the root); called from several
// connection threads at once.
using AssetLoader = std::function<std::optional<Asset>(std::string_view path)>;
// Answers one of the read-only methods that pages may call; called on a page's own thread.
using RequestHandler =
    std::function<bridge::MethodOutcome(std::string_view method, const json::Value& params)>;

// What the accept thread and the connection threads reach of the server that runs them. Each is
// called from any of those threads at once.
class ConnectionHost {
 public:
  virtual ~ConnectionHost() = default;

  // The server's clock, which the deadline for a request's head is read from, and which
  // wait_for_room waits on.
  virtual Instant now() const = 0;
  virtual const AssetLoader& assets() const = 0;
  virtual const RequestHandler& requests() const = 0;

  // A page's mailbox, which broadcasts reach from now on, and its leaving.
  virtual void add_client(std::shared_ptr<PageMailbox> client) = 0;
  virtual void remove_client(const PageMailbox& client) = 0;
  // Asks the engine for its whole live state, for a page that has just come.
  virtual void request_snapshot() const = 0;

  // Connection threads that run, of peers on this computer (`local`) and of the home network. The
  // accept thread counts one in unless `limit` run already: every connection thread for a local
  // peer, those of the home network's peers for one of theirs. Each thread counts itself out.
  virtual bool connection_began(bool local, size_t limit) = 0;
  virtual void connection_ended(bool local) = 0;
  // Until fewer than `limit` run in all, or `patience` has passed on the server's clock; true when
  // they do.
  virtual bool wait_for_room(size_t limit, Milliseconds patience) = 0;
};

}  // namespace corvane::overlay
