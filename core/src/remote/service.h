#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "base/json/value.h"
#include "base/result.h"
#include "bridge/method.h"
#include "engine/command.h"
#include "engine/telemetry_frame.h"
#include "remote/options.h"
#include "remote/pending_replies.h"
#include "remote/shared_cell.h"
#include "remote/status.h"

namespace corvane::remote {

class LinkContext;
class Sharing;
class Following;
struct ShareReach;

// The app's part in the engineer link: off, sharing its own session as the driver, or following
// another driver's session as an engineer. One per app; every operation may be called from any
// thread. start_sharing() and connect() block their caller while the link is prepared, so they
// are for a worker, never for the main thread or the engine's.
//
// Its threads ("gt7-remote") use it until they end: destroying it ends sharing and following and
// joins them, which waits on the network for no longer than a close takes.
class RemoteService {
 public:
  explicit RemoteService(ServiceOptions options);
  RemoteService(const RemoteService&) = delete;
  RemoteService& operator=(const RemoteService&) = delete;
  ~RemoteService();

  void set_command_sender(engine::CommandSender sender);

  RemoteStatus status() const;
  // Sends the "remote" event when the status differs from the one before.
  void publish_status(RemoteStatus status);

  // Set while the windows show a followed driver's session: the shell then passes none of the
  // local engine's output on.
  bool following() const { return following_.load(); }
  const std::atomic<bool>& following_flag() const { return following_; }

  // The tier of the request routing: the "remote_" methods, "copy_synced_session", and while
  // following the forwarded and refused methods. A forwarded method waits here for the driver's
  // answer, at most `Timing::reply`; the shell forwards with forward_later() first, so that none
  // of its threads waits.
  bridge::MethodOutcome handle_request(std::string_view method, const json::Value& params);

  // The rows of the link's own methods that this app answers itself, and their answers.
  static const bridge::MethodGroup methods;
  struct Answers;
  // While following, sends a method that goes to the driver's app and answers true: the driver's
  // reply, or the error that ends the wait for it, goes to `reply_to` once, within
  // `Timing::reply`. Answers false, and leaves `reply_to` uncalled, for any other method.
  bool forward_later(std::string_view method, const json::Value& params, ReplyTo reply_to);

  // Answers the engineer code. Errors: "busy", "cancelled", "cannot open the connection: ...".
  Result<std::string> start_sharing(std::string_view name);
  // Never waits on the network; does nothing unless sharing or starting to.
  void stop_sharing();

  // Answers the driver's name.
  Result<std::string> connect(std::string_view code, std::string_view name);
  // Never waits on the network.
  void disconnect();

  // The driver's output for every admitted engineer, called on the engine's thread. Neither
  // fails or waits for the link: a frame goes onto the share's frame board, which each engineer's
  // writer reads on its own ticks, and an event is queued for each engineer, or, when the
  // engineer's queue is full, the engineer's connection is closed on a thread of the link.
  void broadcast_event(std::string_view event);
  void publish_frame(const engine::TelemetryFrame& frame);

 private:
  bridge::Reply copy_synced(const json::Value& params);
  void forward(std::string_view method, const json::Value& params, ReplyTo reply_to);
  std::optional<json::Value> sync_source();
  bridge::Reply driver_state(const json::Value& params);
  template <typename Side>
  std::shared_ptr<Side> role_as() const;

  const std::unique_ptr<LinkContext> link_;
  // Off, a share from its start to its stop, or a follow from its connect to leaving: each side
  // is the owner of its own state. The role lock comes before either side's lock.
  mutable std::mutex role_mutex_;
  std::variant<std::monostate, std::shared_ptr<Sharing>, std::shared_ptr<Following>> role_;
  // What the engine's thread reaches of the role's share, set and cleared with the role under
  // the role lock, which that thread must not wait for.
  SharedCell<ShareReach> share_reach_;
  std::atomic<bool> following_ = false;
};

// The rows that the link decides by: the bridge's, the link's own, and the engineers' requests
// that the driver's app answers (remote/request_gate.h).
const bridge::MethodIndex& link_methods();

}  // namespace corvane::remote
