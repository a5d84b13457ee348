/*
 * Runs the driver's side of a share, from opening its endpoint to sending its engineers away.
 * open() posts a loop to the link's threads that accepts connections and hands those it has room
 * for to an admission, which reserves a place and then registers the engineer or gives the place
 * up. The phase and the lists of engineers change under one lock, and opening, admission and
 * publishing check the phase there, so that a stop wins over what is still under way.
 */
#include "remote/sharing.h"

#include <utility>

#include "base/crypto.h"
#include "logging/log.h"
#include "remote/admission.h"
#include "remote/link_error.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

constexpr logging::Target logger("gt7::remote");

// 122 random bits, laid out as a version-4 UUID.
wire::Secret make_secret() {
  wire::Secret secret;
  fill_random(secret);
  // Fixes the four version bits and the two variant bits, which leaves 128 - 6 = 122 random ones:
  // a byte 0xff becomes 0x4f here and 0xbf on the next line.
  secret[6] = static_cast<uint8_t>((secret[6] & 0x0f) | 0x40);
  secret[8] = static_cast<uint8_t>((secret[8] & 0x3f) | 0x80);
  return secret;
}

}  // namespace

Sharing::Sharing(LinkContext& link, std::string driver_name)
    : link_(link), driver_name_(std::move(driver_name)), secret_(make_secret()) {}

Result<std::string> Sharing::open() {
  // The code should carry the relay's view of the driver's address, which is worth a wait.
  std::shared_ptr<peer::Endpoint> endpoint = TRY(open_endpoint(link_.options(), share_online_wait));
  const std::string code = wire::format_engineer_code(secret_, endpoint->address());
  {
    const std::lock_guard lock(mutex_);
    // A stop() that came before this point found no endpoint to close, so the one just opened is
    // closed here.
    if (phase_ == Phase::stopped) {
      link_.close_endpoint(endpoint);
      return fail(link_error(LinkError::cancelled));
    }
    code_ = code;
    endpoint_ = endpoint;
  }
  link_.post([share = shared_from_this(), endpoint] { share->take_connections_in(endpoint); });
  return code;
}

bool Sharing::go_live() {
  const std::lock_guard lock(mutex_);
  if (phase_ != Phase::opening) {
    return false;
  }
  phase_ = Phase::live;
  return true;
}

std::optional<std::string> Sharing::live_code() const {
  const std::lock_guard lock(mutex_);
  if (phase_ != Phase::live) {
    return std::nullopt;
  }
  return code_;
}

void Sharing::take_connections_in(std::shared_ptr<peer::Endpoint> endpoint) {
  const auto admitting = std::make_shared<std::atomic<size_t>>(0);
  while (true) {
    auto incoming = endpoint->accept(Instant::max());
    if (!incoming) {
      // Only "closed" ends the loop; after another error it goes on accepting.
      if (incoming.error() == "closed") {
        return;
      }
      continue;
    }
    std::shared_ptr<peer::Connection> connection = std::move(*incoming);
    auto place = std::make_shared<AdmissionPlace>(admitting);
    if (!place->taken()) {
      connection->close(wire::close_refused, "busy");
      continue;
    }
    link_.post([share = shared_from_this(), connection, place] {
      serve_engineer({.connection = connection, .share = share, .place = place});
    });
  }
}

void Sharing::stop() {
  const std::lock_guard lock(mutex_);
  // The exchange makes a second stop() do nothing and tells an opening share from a live one: the
  // opening one closes without a delay and publishes no status, as it never published one.
  const Phase was = std::exchange(phase_, Phase::stopped);
  if (was == Phase::stopped) {
    return;
  }
  for (Engineer& engineer : registry_) {
    engineer.connection->close(wire::close_sharing_stopped, wire::reason_sharing_stopped);
    engineer.outbox->close();
  }
  registry_.clear();
  // Engineers still being admitted are sent away the same, before the endpoint's close could end
  // their connections for another reason.
  for (const auto& connection : std::exchange(admitting_, {})) {
    connection->close(wire::close_sharing_stopped, wire::reason_sharing_stopped);
  }
  registry_changed();
  if (was == Phase::opening) {
    if (endpoint_) {
      link_.close_endpoint(endpoint_);
    }
    return;
  }
  link_.close_endpoint(endpoint_, link_.timing().endpoint_close_delay);
  logger.info("sharing stopped");
  link_.publish_status(RemoteStatus{});
}

void Sharing::keep_driver_state(std::string event) {
  const std::lock_guard lock(mutex_);
  driver_state_ = std::move(event);
}

Sharing::Place Sharing::reserve_place(const std::shared_ptr<peer::Connection>& connection) {
  const std::lock_guard lock(mutex_);
  if (phase_ == Phase::stopped) {
    return Place::stopped;
  }
  // Engineers still being admitted count too, so that simultaneous hellos cannot pass the limit:
  // with a limit of four, three registered and one admitting are full.
  if (registry_.size() + admitting_.size() >= max_engineers) {
    return Place::full;
  }
  admitting_.push_back(connection);
  return Place::reserved;
}

void Sharing::give_up_place(const peer::Connection& connection) {
  const std::lock_guard lock(mutex_);
  std::erase_if(admitting_, [&](const auto& admitting) { return admitting.get() == &connection; });
}

std::optional<Sharing::Registered> Sharing::register_engineer(
    std::shared_ptr<peer::Connection> connection, uint64_t id, const std::string& name) {
  const auto outbox = std::make_shared<EngineerOutbox>();
  const std::lock_guard lock(mutex_);
  // The place is given up and the engineer added under the same lock, so nobody else can take the
  // place in between.
  std::erase(admitting_, connection);
  if (phase_ == Phase::stopped) {
    connection->close(wire::close_sharing_stopped, wire::reason_sharing_stopped);
    return std::nullopt;
  }
  // Queued before registry_changed() makes the outbox reachable for broadcasts, which is what puts
  // the cached state first.
  if (driver_state_) {
    std::ignore = outbox->offer(wire::frame_message(wire::Kind::event, *driver_state_));
  }
  registry_.push_back(
      {.id = id, .name = name, .connection = std::move(connection), .outbox = outbox});
  // Read before the engineer becomes visible to the engine's thread, so a frame put from then on
  // counts as not yet seen.
  const uint64_t frames_seen = reach_->frames.version();
  registry_changed();
  return Registered{.outbox = outbox, .frames_seen = frames_seen};
}

void Sharing::remove_engineer(uint64_t id) {
  const std::lock_guard lock(mutex_);
  std::erase_if(registry_, [id](const Engineer& engineer) { return engineer.id == id; });
  registry_changed();
}

void Sharing::publish_engineers() {
  const std::lock_guard lock(mutex_);
  if (phase_ != Phase::live) {
    return;
  }
  std::vector<EngineerStatus> engineers;
  for (const Engineer& engineer : registry_) {
    engineers.push_back(
        {.id = engineer.id, .name = engineer.name, .path = connection_path(*engineer.connection)});
  }
  link_.publish_status(RemoteStatus::sharing(code_, std::move(engineers)));
}

void Sharing::registry_changed() {
  // A new list is built each time, since the engine's thread may still be reading the old one.
  auto engineers = std::make_shared<std::vector<ShareReach::Engineer>>();
  if (phase_ != Phase::stopped) {
    for (const Engineer& engineer : registry_) {
      engineers->push_back({.outbox = engineer.outbox, .connection = engineer.connection});
    }
  }
  reach_->engineers.set(std::move(engineers));
}

}  // namespace corvane::remote
