#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/file.h"
#include "base/json/value.h"
#include "base/result.h"
#include "base/worker_pool.h"
#include "bridge/outcome.h"
#include "engine/command.h"
#include "engine/frame_slot.h"
#include "engine/telemetry_frame.h"
#include "peer/peer.h"
#include "remote/data_gate.h"
#include "remote/pending_replies.h"
#include "remote/shared_cell.h"
#include "remote/status.h"
#include "remote/stop_flag.h"

namespace corvane::remote {

inline constexpr size_t max_engineers = 4;
inline constexpr size_t admission_places = 8;
inline constexpr size_t max_queued_messages = 1024;
// Requests of one engineer that run at once; the next is read when one of them has answered.
inline constexpr size_t max_engineer_requests = 4;
inline constexpr size_t max_name_chars = 40;
inline constexpr uint32_t max_failed_dials = 30;
inline constexpr Milliseconds first_redial_wait{1000};
inline constexpr Milliseconds longest_redial_wait{10'000};

inline constexpr std::string_view not_while_following_error = "notWhileFollowing";
inline constexpr std::string_view driver_unreachable = "the driver is not reachable right now";
inline constexpr std::string_view connection_lost = "connection lost";
inline constexpr std::string_view no_answer = "the driver's app did not answer";

// Opens an endpoint of the peer link; the shell hands in the real one.
using EndpointFactory =
    std::function<Result<std::unique_ptr<peer::Endpoint>>(peer::EndpointOptions options)>;
// Sends one serialised interface event to every window of this app. Never waits.
using EventSink = std::function<void(std::string_view event)>;

// The link's time limits. Tests shorten them, and replace the wait between re-dials.
struct Timing {
  Milliseconds hello{10'000};
  Milliseconds dial{20'000};
  Milliseconds answer{10'000};
  Milliseconds reply{60'000};
  Milliseconds refusal_linger{300};
  Milliseconds endpoint_close_delay{200};
  Milliseconds frame_period{50};
  // A write to an engineer that waits this long means that the engineer has stopped reading.
  Milliseconds stalled_write{30'000};
  // The wait before a re-dial; it ends early once `stop` is set.
  std::function<void(Milliseconds wait, const StopFlag& stop)> pause =
      [](Milliseconds wait, const StopFlag& stop) { stop.wait_for(wait); };
};

struct ServiceOptions {
  Path data_dir;
  EventSink sink;
  // The windows' latest-frame mailbox: a followed driver's frames go there.
  engine::FrameSlot* frames = nullptr;
  // The app's one data gate.
  DataGate* gate = nullptr;
  EndpointFactory endpoints;
  // "host:port" of the relay; empty for none.
  std::string relay;
  Timing timing;
};

struct Role;
struct ShareReach;
struct SharingSession;

// "direct" or "relay".
std::string connection_path(const peer::Connection& connection);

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

  // For the link's own parts.
  const ServiceOptions& options() const { return options_; }
  uint64_t take_id() { return next_id_.fetch_add(1); }
  void send_command(engine::Command command) const;
  // The sharing status with the engineers as they stand.
  void update_engineers();
  // Publishes unless `stop` is set, so that no status of a follow comes after leaving it.
  void publish_while_following(const StopFlag& stop, RemoteStatus status);
  void keep_driver_state(std::string event);
  // One engineer's request on the driver's app.
  bridge::Reply gate_engineer_request(std::string_view method, const json::Value& params);
  void post(std::function<void()> task) { tasks_.post(std::move(task)); }
  void post_request(std::function<void()> task) { requests_.post(std::move(task)); }
  // Closes the endpoint on a thread of the link, after `delay`.
  void close_endpoint(std::shared_ptr<peer::Endpoint> endpoint, Milliseconds delay = {});

 private:
  bridge::MethodOutcome copy_synced(const json::Value& params);
  void forward(std::string_view method, const json::Value& params, ReplyTo reply_to);
  std::optional<json::Value> sync_source();
  bridge::Reply driver_state(const json::Value& params);
  void run_accept_loop(std::shared_ptr<peer::Endpoint> endpoint, std::string driver_name,
                       std::array<uint8_t, 16> secret, std::shared_ptr<SharingSession> session);

  const ServiceOptions options_;
  const std::unique_ptr<Role> role_;
  mutable std::mutex role_mutex_;
  // What the engine's thread reaches of the role's share, set and cleared with the role under
  // the role lock, which that thread must not wait for.
  SharedCell<ShareReach> share_reach_;

  mutable std::mutex status_mutex_;
  RemoteStatus status_;

  mutable std::mutex commands_mutex_;
  std::optional<engine::CommandSender> commands_;

  std::mutex driver_state_mutex_;
  std::optional<std::string> last_driver_state_;

  std::atomic<uint64_t> next_id_ = 1;
  std::atomic<bool> following_ = false;

  // Declared last: their threads use everything above.
  WorkerPool requests_;
  WorkerPool tasks_;
};

}  // namespace corvane::remote
