// The engineer's side, from the code the user typed to a link that the driver accepted; then the
// driver's output on this app's windows, answers to forwarded requests, re-dials after a loss, and
// leaving.

#include "remote/following.h"

#include "base/encoding.h"
#include "base/json.h"
#include "base/text.h"
#include "base/thread.h"
#include "base/uuid.h"
#include "normalized/frame.h"
#include "remote/link_error.h"
#include "remote/wire/frame_codec.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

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

void show_frame(engine::FrameSlot& frames, wire::FrameDecoder& decoder, std::string_view payload) {
  const auto fields = wire::decode_frame(decoder, payload);
  if (!fields || decoder.values.size() != normalized::channel_count) {
    return;
  }
  engine::TelemetryFrame frame{
      .seq = fields->seq, .t = fields->t, .cap = fields->cap, .source = fields->source};
  for (size_t i = 0; i < normalized::channel_count; ++i) {
    frame.values[i] = decoder.values[i];
  }
  frames.put(frame);
}

}  // namespace

Following::Following(LinkContext& link, wire::EngineerCode code, std::string engineer_name)
    : link_(link),
      code_(std::move(code)),
      engineer_name_(std::move(engineer_name)),
      generation_(new_uuid()) {}

Result<DialedDriver> Following::dial() {
  std::shared_ptr<peer::Endpoint> endpoint = TRY(open_endpoint(link_.options(), dial_online_wait));
  {
    const std::lock_guard lock(mutex_);
    if (phase_ == Phase::left) {
      endpoint->close();
      return fail(link_error(LinkError::cancelled));
    }
    endpoint_ = endpoint;
  }
  auto dialed = dial_driver(*endpoint, code_, engineer_name_, link_.timing());
  if (!dialed) {
    endpoint->close();
  }
  return dialed;
}

void Following::link_up(DialedDriver first, std::string path) {
  std::optional<Receiver<std::string>> queue;
  {
    const std::lock_guard lock(mutex_);
    if (phase_ != Phase::dialing) {
      return;
    }
    phase_ = Phase::linked;
    id_ = to_hex(as_bytes(first.connection->peer_key()));
    auto [requests, queued] = make_channel<std::string>();
    requests_ = std::move(requests);
    queue.emplace(std::move(queued));
    link_.publish_status(RemoteStatus::engineer("connected", first.driver, std::move(path)));
  }
  link_.post([self = shared_from_this(), first = std::move(first),
              queue = std::make_shared<Receiver<std::string>>(std::move(*queue))]() mutable {
    self->follow(std::move(first), std::move(*queue));
  });
}

void Following::publish(RemoteStatus status) {
  const std::lock_guard lock(mutex_);
  if (phase_ != Phase::left) {
    link_.publish_status(std::move(status));
  }
}

void Following::show_event(std::string_view payload) {
  std::string event = repair_utf8(payload);
  if (!accepted_driver_event(event)) {
    return;
  }
  if (event.find(driver_state_marker) != std::string::npos) {
    const std::lock_guard lock(mutex_);
    driver_state_ = event;
  }
  link_.options().sink(event);
}

std::optional<Receiver<std::string>> Following::open_request_queue() {
  auto [requests, queued] = make_channel<std::string>();
  const std::lock_guard lock(mutex_);
  if (phase_ == Phase::left) {
    return std::nullopt;
  }
  requests_ = std::move(requests);
  return std::move(queued);
}

void Following::close_request_queue() {
  const std::lock_guard lock(mutex_);
  requests_.reset();
}

// Reads until the connection fails; answers true when the driver stopped sharing. The sending end
// of `queued` is in the request slot already.
bool Following::stay_connected(const DialedDriver& driver, Receiver<std::string> queued) {
  std::optional<peer::CloseInfo> closed;
  {
    const PendingReplies::DeadlineWatch deadlines(pending_);
    Thread writer("gt7-remote", [queued = std::move(queued), stream = driver.stream,
                                 &timing = link_.timing()]() mutable {
      while (auto framed = queued.receive()) {
        if (!wire::write_message(*stream, *framed, timing.deadline(timing.stalled_write))) {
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
          show_event(message->payload);
          break;
        case wire::Kind::frame:
          show_frame(*link_.options().frames, decoder, message->payload);
          break;
        case wire::Kind::reply:
          deliver_reply(pending_, message->payload);
          break;
        default:
          break;
      }
    }
    close_request_queue();
    closed = driver.connection->closed();
    driver.connection->close(wire::close_ordinary, "");
  }
  pending_.fail_all(connection_lost);
  return closed && closed->by_application && closed->code == wire::close_sharing_stopped;
}

// Dials on the back-off schedule until a dial gets through, and opens its request queue before it
// says so; nothing once the follow has ended.
std::optional<Following::Redialled> Following::dial_again(const std::string& driver_name) {
  const Timing& timing = link_.timing();
  const std::shared_ptr<peer::Endpoint> endpoint = [&] {
    const std::lock_guard lock(mutex_);
    return endpoint_;
  }();
  Milliseconds wait = first_redial_wait;
  for (uint32_t failures = 0; !stop_.is_set();) {
    publish(RemoteStatus::engineer("reconnecting", driver_name));
    if (timing.pause) {
      timing.pause(wait, stop_);
    } else {
      std::ignore = stop_.wait_for(wait, *timing.clock);
    }
    wait = std::min(wait * 2, longest_redial_wait);
    if (stop_.is_set()) {
      break;
    }
    auto dialed = dial_driver(*endpoint, code_, engineer_name_, timing);
    if (dialed) {
      std::optional<Receiver<std::string>> queue = open_request_queue();
      if (!queue) {
        dialed->connection->close(wire::close_ordinary, "");
        break;
      }
      publish(RemoteStatus::engineer("connected", dialed->driver,
                                     connection_path(*dialed->connection)));
      return Redialled{.driver = std::move(*dialed), .queue = std::move(*queue)};
    }
    const bool refused = dialed.error() == link_error(LinkError::bad_code) ||
                         dialed.error() == link_error(LinkError::version);
    if (refused || ++failures >= max_failed_dials) {
      publish(RemoteStatus::engineer("reconnecting", driver_name, {},
                                     refused ? dialed.error() : link_error(LinkError::gave_up)));
      break;
    }
  }
  return std::nullopt;
}

// Shows the driver's session on this app's windows, dials again after every loss on the fixed
// schedule, and ends when left, when the driver stops sharing or refuses, or after
// `max_failed_dials` failed dials in a row.
void Following::follow(DialedDriver first, Receiver<std::string> first_queue) {
  const std::string driver_name = first.driver;
  DialedDriver current = std::move(first);
  Receiver<std::string> queue = std::move(first_queue);
  while (true) {
    const bool sharing_stopped = stay_connected(current, std::move(queue));
    if (stop_.is_set()) {
      return;
    }
    if (sharing_stopped) {
      publish(RemoteStatus::engineer("reconnecting", driver_name, {},
                                     link_error(LinkError::sharing_stopped)));
      return;
    }
    auto redialled = dial_again(driver_name);
    if (!redialled) {
      return;
    }
    current = std::move(redialled->driver);
    queue = std::move(redialled->queue);
  }
}

bool Following::leave() {
  const std::lock_guard lock(mutex_);
  if (phase_ == Phase::left) {
    return false;
  }
  const bool linked = phase_ == Phase::linked;
  phase_ = Phase::left;
  stop_.set();
  requests_.reset();
  driver_state_.reset();
  if (!linked && endpoint_) {
    link_.close_endpoint(endpoint_);
  }
  link_.publish_status(RemoteStatus{});
  return linked;
}

void Following::end_link() {
  // Nothing can be added now that the slot is empty; the requests in flight end here, not when
  // the connection has gone.
  pending_.fail_all(connection_lost);
  const std::lock_guard lock(mutex_);
  link_.close_endpoint(endpoint_);
}

void Following::forward(std::string_view method, const json::Value& params, ReplyTo reply_to) {
  const uint64_t id = link_.take_id();
  std::string request = wire::frame_message(
      wire::Kind::request, json::object("id", id, "method", method, "params", params).text);
  // The driver's reader would end the link over it.
  if (request.size() - wire::header_size + 1 > wire::max_message) {
    return reply_to(fail("the request is too large to send"));
  }
  std::string_view refusal = "not connected";
  bool added = false;
  {
    const std::lock_guard lock(mutex_);
    if (phase_ == Phase::linked) {
      refusal = driver_unreachable;
      if (requests_) {
        // Added under the follow's lock: a connection that ends takes the slot first and then
        // fails what is in the table, so no request is left without an answer.
        pending_.add(id, link_.timing().deadline(link_.timing().reply), reply_to);
        added = true;
        if (requests_->send(std::move(request))) {
          return;
        }
      }
    }
  }
  // The reply goes out with no lock of the follow held.
  if (added) {
    pending_.answer(id, fail(std::string(refusal)));
  } else {
    reply_to(fail(std::string(refusal)));
  }
}

std::optional<json::Value> Following::sync_source() const {
  const std::lock_guard lock(mutex_);
  if (phase_ != Phase::linked || !requests_) {
    return std::nullopt;
  }
  return json::parse(json::object("generation", generation_, "id", id_).text).value();
}

bool Following::is_source(std::string_view id, std::string_view generation) const {
  const std::lock_guard lock(mutex_);
  return phase_ == Phase::linked && requests_ && id == id_ && generation == generation_;
}

std::optional<std::string> Following::driver_state() const {
  const std::lock_guard lock(mutex_);
  return driver_state_;
}

}  // namespace corvane::remote
