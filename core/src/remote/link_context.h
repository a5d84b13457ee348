#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.h"
#include "base/worker_pool.h"
#include "engine/command.h"
#include "peer/peer.h"
#include "remote/options.h"
#include "remote/status.h"

namespace corvane::remote {

// What both sides of the link reach of the app: its options, the ids of engineers and requests,
// the engine's commands, the status that the page shows, and the link's threads ("gt7-remote").
// One per service, made before and stopped after every share and follow, whose tasks hold a
// reference to it. Every call may come from any thread.
class LinkContext {
 public:
  explicit LinkContext(ServiceOptions options);
  LinkContext(const LinkContext&) = delete;
  LinkContext& operator=(const LinkContext&) = delete;
  ~LinkContext() { stop(); }

  const ServiceOptions& options() const { return options_; }
  const Timing& timing() const { return options_.timing; }
  uint64_t take_id() { return next_id_.fetch_add(1); }

  void set_command_sender(engine::CommandSender sender);
  void send_command(engine::Command command) const;

  RemoteStatus status() const;
  // Sends the "remote" event when the status differs from the one before. A side that must keep
  // its statuses in order calls this under its own lock.
  void publish_status(RemoteStatus status);

  // The link's long tasks: the accept loop, each connection in admission or served, the follow
  // task, the endpoints' closes.
  void post(std::function<void()> task) { tasks_.post(std::move(task)); }
  // One engineer's request on the driver's app.
  void post_request(std::function<void()> task) { requests_.post(std::move(task)); }
  // Closes the endpoint on a thread of the link, after `delay`.
  void close_endpoint(std::shared_ptr<peer::Endpoint> endpoint, Milliseconds delay = {});

  // Finishes the tasks posted and joins their threads. Not for a task of the link.
  void stop();

 private:
  const ServiceOptions options_;
  std::atomic<uint64_t> next_id_ = 1;

  mutable std::mutex commands_mutex_;
  std::optional<engine::CommandSender> commands_;

  mutable std::mutex status_mutex_;
  RemoteStatus status_;

  WorkerPool requests_;
  WorkerPool tasks_;
};

// A share waits longer for the relay than a dial, whose code already names the driver's ways in.
inline constexpr Milliseconds share_online_wait{6000};
inline constexpr Milliseconds dial_online_wait{3000};
Result<std::unique_ptr<peer::Endpoint>> open_endpoint(const ServiceOptions& options,
                                                      Milliseconds online_wait);

// "direct" or "relay".
std::string connection_path(const peer::Connection& connection);

}  // namespace corvane::remote
