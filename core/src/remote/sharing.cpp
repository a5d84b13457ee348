// The driver's side: a share's endpoint, code and secret, and the loop that takes connections in.

#include "base/crypto.h"
#include "base/text.h"
#include "logging/log.h"
#include "remote/admission.h"
#include "remote/link_state.h"
#include "remote/service.h"
#include "remote/wire/engineer_code.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

constexpr logging::Target logger("gt7::remote");

struct OpenedShare {
  std::string code;
  std::shared_ptr<peer::Endpoint> endpoint;
  wire::Secret secret{};
};

// 122 random bits, laid out as a version-4 UUID.
wire::Secret make_secret() {
  wire::Secret secret;
  fill_random(secret);
  secret[6] = static_cast<uint8_t>((secret[6] & 0x0f) | 0x40);
  secret[8] = static_cast<uint8_t>((secret[8] & 0x3f) | 0x80);
  return secret;
}

}  // namespace

Result<std::unique_ptr<peer::Endpoint>> open_endpoint(const ServiceOptions& options,
                                                      Milliseconds online_wait) {
  if (!options.endpoints) {
    return fail("cannot open the connection: this build has no peer link");
  }
  auto endpoint = options.endpoints({
      .relay = options.relay,
      .alpn = std::string(wire::protocol_name),
      .handshake_timeout = options.timing.hello,
      .online_wait = online_wait,
  });
  if (!endpoint) {
    return fail("cannot open the connection: {}", endpoint.error());
  }
  return std::move(*endpoint);
}

Result<std::string> RemoteService::start_sharing(std::string_view name) {
  const auto cancel = std::make_shared<StopFlag>();
  {
    const std::lock_guard lock(role_mutex_);
    if (const auto* session = std::get_if<std::shared_ptr<SharingSession>>(&role_->value)) {
      return (*session)->code;
    }
    if (!std::holds_alternative<std::monostate>(role_->value)) {
      return fail("busy");
    }
    role_->value = Starting{.cancel = cancel, .sharing = true};
  }
  const std::string driver_name(first_chars(name, max_name_chars));

  auto give_up = [&](std::string error) -> Result<std::string> {
    const std::lock_guard lock(role_mutex_);
    if (const auto* starting = std::get_if<Starting>(&role_->value);
        starting && starting->cancel == cancel) {
      role_->value = std::monostate{};
    }
    return fail(std::move(error));
  };
  // The code should carry the relay's view of the driver's address, which is worth a wait.
  auto endpoint = open_endpoint(options_, share_online_wait);
  if (!endpoint) {
    return give_up(endpoint.error());
  }
  OpenedShare share{.endpoint = std::move(*endpoint), .secret = make_secret()};
  share.code = wire::format_engineer_code(share.secret, share.endpoint->address());
  if (cancel->is_set()) {
    close_endpoint(share.endpoint);
    return give_up("cancelled");
  }

  auto session = std::make_shared<SharingSession>();
  session->code = share.code;
  session->endpoint = share.endpoint;
  post([this, endpoint = share.endpoint, driver_name, secret = share.secret, session] {
    run_accept_loop(endpoint, driver_name, secret, session);
  });
  {
    const std::lock_guard lock(role_mutex_);
    const auto* starting = std::get_if<Starting>(&role_->value);
    if (!starting || starting->cancel != cancel || cancel->is_set()) {
      close_endpoint(share.endpoint);
      return fail("cancelled");
    }
    role_->value = session;
    share_reach_.set(session->reach);
  }
  publish_status(RemoteStatus::sharing(share.code));
  logger.info("sharing started");
  return share.code;
}

void RemoteService::run_accept_loop(std::shared_ptr<peer::Endpoint> endpoint,
                                    std::string driver_name, wire::Secret secret,
                                    std::shared_ptr<SharingSession> session) {
  const auto admitting = std::make_shared<std::atomic<size_t>>(0);
  while (true) {
    auto incoming = endpoint->accept(Instant::max());
    if (!incoming) {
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
    post([this, connection, session, driver_name, secret, place] {
      serve_engineer(*this, {.connection = connection,
                             .session = session,
                             .driver_name = driver_name,
                             .secret = secret,
                             .place = place});
    });
  }
}

void RemoteService::stop_sharing() {
  std::shared_ptr<SharingSession> session;
  {
    const std::lock_guard lock(role_mutex_);
    if (const auto* starting = std::get_if<Starting>(&role_->value)) {
      if (starting->sharing) {
        starting->cancel->set();
        role_->value = std::monostate{};
      }
      return;
    }
    auto* sharing = std::get_if<std::shared_ptr<SharingSession>>(&role_->value);
    if (!sharing) {
      return;
    }
    session = std::move(*sharing);
    role_->value = std::monostate{};
    share_reach_.set(nullptr);
  }
  {
    const std::lock_guard lock(session->registry_mutex);
    session->stopped = true;
    for (EngineerEntry& entry : session->registry) {
      entry.connection->close(wire::close_sharing_stopped, wire::reason_sharing_stopped);
      entry.outbox->close();
    }
    session->registry.clear();
    session->registry_changed();
  }
  close_endpoint(session->endpoint, options_.timing.endpoint_close_delay);
  logger.info("sharing stopped");
  publish_status(RemoteStatus{});
}

}  // namespace corvane::remote
