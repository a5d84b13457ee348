// The engineer's side once a driver has accepted: the driver's output on this app's windows,
// answers to forwarded requests, re-dials after a loss, and leaving.

#include <array>

#include "base/json.h"
#include "base/text.h"
#include "base/thread.h"
#include "normalized/frame.h"
#include "remote/driver_dial.h"
#include "remote/link_state.h"
#include "remote/method_tables.h"
#include "remote/wire/frame_codec.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

// What a driver's app sends as events. The shell's own events ("remote", "update", "synced",
// "overlay", ...) and the notices that speak of this app's data never come from a driver.
constexpr std::array<std::string_view, 8> driver_event_types = {
    "session", "meta", "status", "notice", "tracks", "standings", "engineer", "driverState",
};
constexpr std::array<std::string_view, 2> local_notice_kinds = {"maintenance", "dataRestored"};

constexpr std::string_view driver_state_marker = R"("t":"driverState")";

void deliver_reply(PendingReplies& pending, std::string_view payload) {
  const json::Value reply = json::parse(payload).value_or(json::Value());
  const auto id = reply["id"].as_uint64();
  if (!id) {
    return;
  }
  bridge::Reply outcome = fail("error");
  if (reply["ok"].as_bool() == true) {
    outcome = json::Raw{json::write(reply["result"])};
  } else if (const std::string* error = reply["error"].as_string()) {
    outcome = fail(*error);
  }
  pending.answer(*id, std::move(outcome));
}

void show_frame(RemoteService& service, wire::FrameDecoder& decoder, std::string_view payload) {
  const auto fields = wire::decode_frame(decoder, payload);
  if (!fields || decoder.values.size() != normalized::channel_count) {
    return;
  }
  engine::TelemetryFrame frame{
      .seq = fields->seq, .t = fields->t, .cap = fields->cap, .source = fields->source};
  for (size_t i = 0; i < normalized::channel_count; ++i) {
    frame.values[i] = decoder.values[i];
  }
  service.options().frames->put(frame);
}

void show_event(RemoteService& service, std::string_view payload) {
  std::string event = repair_utf8(payload);
  if (!accepted_driver_event(event)) {
    return;
  }
  if (event.find(driver_state_marker) != std::string::npos) {
    service.keep_driver_state(event);
  }
  service.options().sink(event);
}

// Reads until the connection fails; answers true when the driver stopped sharing. The sending end
// of `queued` is in the link's request slot already.
bool stay_connected(RemoteService& service, LinkShared& shared, const DialedDriver& driver,
                    Receiver<std::string> queued) {
  const Timing& timing = service.options().timing;
  std::optional<peer::CloseInfo> closed;
  {
    const PendingReplies::DeadlineWatch deadlines(shared.pending);
    Thread writer("gt7-remote", [queued = std::move(queued), stream = driver.stream,
                                 stalled = timing.stalled_write]() mutable {
      while (auto framed = queued.receive()) {
        if (!wire::write_message(*stream, *framed, SteadyClock::now() + stalled)) {
          return;
        }
      }
    });
    wire::FrameDecoder decoder;
    while (true) {
      auto message = wire::read_message(*driver.stream, wire::max_message, Instant::max());
      if (!message) {
        break;
      }
      switch (static_cast<wire::Kind>(message->kind)) {
        case wire::Kind::event:
          show_event(service, message->payload);
          break;
        case wire::Kind::frame:
          show_frame(service, decoder, message->payload);
          break;
        case wire::Kind::reply:
          deliver_reply(shared.pending, message->payload);
          break;
        default:
          break;
      }
    }
    {
      const std::lock_guard lock(shared.requests_mutex);
      shared.requests.reset();
    }
    closed = driver.connection->closed();
    driver.connection->close(wire::close_ordinary, "");
  }
  shared.pending.fail_all(connection_lost);
  return closed && closed->by_application && closed->code == wire::close_sharing_stopped;
}

}  // namespace

bool accepted_driver_event(std::string_view event) {
  const auto parsed = json::parse(event);
  if (!parsed || !parsed->as_object()) {
    return false;
  }
  const std::string* type = (*parsed)["t"].as_string();
  if (!type || !listed(driver_event_types, *type)) {
    return false;
  }
  if (*type == "notice") {
    const std::string* kind = (*parsed)["d"]["kind"].as_string();
    return !kind || !listed(local_notice_kinds, *kind);
  }
  return true;
}

Receiver<std::string> open_request_queue(LinkShared& shared) {
  auto [requests, queued] = make_channel<std::string>();
  const std::lock_guard lock(shared.requests_mutex);
  shared.requests = std::move(requests);
  return std::move(queued);
}

namespace {

struct Redialled {
  DialedDriver driver;
  Receiver<std::string> queue;
};

// Dials on the back-off schedule until a dial gets through, and opens its request queue before it
// says so; nothing once the follow has ended.
std::optional<Redialled> dial_again(RemoteService& service, const Follow& follow) {
  const StopFlag& stop = *follow.shared->stop;
  const Timing& timing = service.options().timing;
  Milliseconds wait = first_redial_wait;
  for (uint32_t failures = 0; !stop.is_set();) {
    service.publish_while_following(stop,
                                    RemoteStatus::engineer("reconnecting", follow.driver_name));
    timing.pause(wait, stop);
    wait = std::min(wait * 2, longest_redial_wait);
    if (stop.is_set()) {
      break;
    }
    auto dialed = dial_driver(*follow.endpoint, follow.code, follow.engineer_name, timing);
    if (dialed) {
      if (stop.is_set()) {
        dialed->connection->close(wire::close_ordinary, "");
        break;
      }
      Receiver<std::string> queue = open_request_queue(*follow.shared);
      service.publish_while_following(stop,
                                      RemoteStatus::engineer("connected", dialed->driver,
                                                             connection_path(*dialed->connection)));
      return Redialled{.driver = std::move(*dialed), .queue = std::move(queue)};
    }
    const bool refused = dialed.error() == "badCode" || dialed.error() == "version";
    if (refused || ++failures >= max_failed_dials) {
      service.publish_while_following(
          stop, RemoteStatus::engineer("reconnecting", follow.driver_name, {},
                                       refused ? dialed.error() : std::string("gaveUp")));
      break;
    }
  }
  return std::nullopt;
}

}  // namespace

void follow_driver(RemoteService& service, const Follow& follow, DialedDriver first,
                   Receiver<std::string> first_queue) {
  const StopFlag& stop = *follow.shared->stop;
  std::optional<DialedDriver> current = std::move(first);
  Receiver<std::string> queue = std::move(first_queue);
  while (true) {
    const bool sharing_stopped =
        stay_connected(service, *follow.shared, *current, std::move(queue));
    if (stop.is_set()) {
      return;
    }
    if (sharing_stopped) {
      service.publish_while_following(
          stop, RemoteStatus::engineer("reconnecting", follow.driver_name, {}, "sharingStopped"));
      return;
    }
    auto redialled = dial_again(service, follow);
    if (!redialled) {
      return;
    }
    current = std::move(redialled->driver);
    queue = std::move(redialled->queue);
  }
}

void RemoteService::publish_while_following(const StopFlag& stop, RemoteStatus status) {
  // Under the role lock, so that a disconnect's "off" is never followed by a late status.
  const std::lock_guard lock(role_mutex_);
  if (!stop.is_set()) {
    publish_status(std::move(status));
  }
}

void RemoteService::disconnect() {
  std::optional<DriverLink> link;
  {
    // The status is published under the role lock, so that it is never followed by an older one
    // of a connect that this ends.
    const std::lock_guard lock(role_mutex_);
    if (const auto* starting = std::get_if<Starting>(&role_->value)) {
      if (starting->sharing) {
        return;
      }
      starting->cancel->set();
      const std::shared_ptr<DialingEndpoint> dialing = starting->dialing;
      role_->value = std::monostate{};
      {
        const std::lock_guard dialing_lock(dialing->mutex);
        dialing->abandoned = true;
        if (dialing->endpoint) {
          close_endpoint(dialing->endpoint);
        }
      }
      publish_status(RemoteStatus{});
      return;
    }
    auto* following = std::get_if<DriverLink>(&role_->value);
    if (!following) {
      return;
    }
    link = std::move(*following);
    link->shared->stop->set();
    role_->value = std::monostate{};
    {
      const std::lock_guard requests_lock(link->shared->requests_mutex);
      link->shared->requests.reset();
    }
    following_ = false;
    {
      const std::lock_guard state_lock(driver_state_mutex_);
      last_driver_state_.reset();
    }
    publish_status(RemoteStatus{});
  }
  // Nothing can be added now that the slot is empty; the requests in flight end here, not when
  // the connection has gone.
  link->shared->pending.fail_all(connection_lost);
  close_endpoint(link->endpoint);
  send_command(engine::RequestSnapshot{});
}

}  // namespace corvane::remote
