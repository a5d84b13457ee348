// The engineer's side, from the code the user typed to a link that the driver accepted.

#include "base/encoding.h"
#include "base/json.h"
#include "base/text.h"
#include "base/uuid.h"
#include "remote/admission.h"
#include "remote/driver_dial.h"
#include "remote/link_state.h"
#include "remote/registry_fingerprint.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

std::string link_error(const std::string& error) {
  return error == "timed out" ? std::string("timeout") : error;
}

}  // namespace

Result<DialedDriver> dial_driver(peer::Endpoint& endpoint, const wire::EngineerCode& code,
                                 const std::string& engineer_name, const Timing& timing) {
  const Instant dial_deadline = SteadyClock::now() + timing.dial;
  auto connection = endpoint.dial(code.address, dial_deadline);
  if (!connection) {
    if (connection.error() == "timed out") {
      return fail("timeout");
    }
    return fail("unreachable: {}", connection.error());
  }
  DialedDriver dialed{.connection = std::move(*connection)};
  auto stream = dialed.connection->open_stream(dial_deadline);
  if (!stream) {
    return fail(link_error(stream.error()));
  }
  dialed.stream = std::move(*stream);

  const std::string hello =
      json::object("appVersion", wire::app_version, "name", engineer_name, "registry",
                   registry_fingerprint(), "secret", wire::encode_base32(code.secret))
          .text;
  if (const Status written = wire::write_message(
          *dialed.stream, wire::frame_message(wire::Kind::hello, hello), dial_deadline);
      !written) {
    return fail(link_error(written.error()));
  }
  // The driver has until then to answer, however long the hello took to go out.
  const Instant answer_deadline = SteadyClock::now() + timing.answer;
  auto answer = wire::read_message(*dialed.stream, wire::max_first_message, answer_deadline);
  if (!answer) {
    return fail(link_error(answer.error()));
  }
  const json::Value payload = json::parse(answer->payload).value_or(json::Value());
  if (answer->kind == static_cast<uint8_t>(wire::Kind::accept)) {
    const std::string* driver = payload["driver"].as_string();
    dialed.driver = driver ? *driver : std::string();
    return dialed;
  }
  if (answer->kind == static_cast<uint8_t>(wire::Kind::refuse)) {
    const std::string* reason = payload["reason"].as_string();
    return fail(reason ? *reason : std::string("rejected"));
  }
  return fail("unexpected answer");
}

Result<std::string> RemoteService::connect(std::string_view code_text, std::string_view name) {
  const wire::EngineerCode code = TRY(wire::parse_engineer_code(code_text));
  disconnect();
  auto shared = std::make_shared<LinkShared>();
  shared->stop = std::make_shared<StopFlag>();
  const auto dialing = std::make_shared<DialingEndpoint>();
  {
    const std::lock_guard lock(role_mutex_);
    if (std::holds_alternative<std::shared_ptr<SharingSession>>(role_->value)) {
      return fail("stop sharing your own session first");
    }
    if (!std::holds_alternative<std::monostate>(role_->value)) {
      return fail("busy");
    }
    role_->value = Starting{.cancel = shared->stop, .sharing = false, .dialing = dialing};
    // Under the lock, as every status of this connect: a disconnect that comes next publishes
    // after it.
    publish_status(RemoteStatus::engineer("connecting"));
  }
  const std::string engineer_name(first_chars(name, max_name_chars));

  std::shared_ptr<peer::Endpoint> endpoint;
  Result<DialedDriver> dialed = [&]() -> Result<DialedDriver> {
    endpoint = TRY(open_endpoint(options_, dial_online_wait));
    {
      const std::lock_guard lock(dialing->mutex);
      if (dialing->abandoned) {
        endpoint->close();
        return fail("cancelled");
      }
      dialing->endpoint = endpoint;
    }
    // A dial that failed says why, also when the user left meanwhile.
    auto result = dial_driver(*endpoint, code, engineer_name, options_.timing);
    if (!result) {
      endpoint->close();
    }
    return result;
  }();

  // Asking waits for the connection's own lock; the role lock is not held for that.
  const std::string path = dialed ? connection_path(*dialed->connection) : std::string();
  bool installed = false;
  std::optional<Receiver<std::string>> first_queue;
  {
    const std::lock_guard lock(role_mutex_);
    const auto* starting = std::get_if<Starting>(&role_->value);
    // A later connect or share owns the role and the status once this one is no longer ours.
    const bool ours = starting && starting->cancel == shared->stop;
    if (ours && dialed && !shared->stop->is_set()) {
      // Requests may go out as soon as connect has answered.
      first_queue.emplace(open_request_queue(*shared));
      role_->value = DriverLink{.id = to_hex(as_bytes(dialed->connection->peer_key())),
                                .generation = new_uuid(),
                                .endpoint = endpoint,
                                .shared = shared};
      following_ = true;
      installed = true;
      publish_status(RemoteStatus::engineer("connected", dialed->driver, path));
    } else if (ours) {
      role_->value = std::monostate{};
      publish_status(RemoteStatus{});
    }
  }
  if (!dialed) {
    return fail(dialed.error());
  }
  if (!installed) {
    dialed->connection->close(wire::close_ordinary, "");
    close_endpoint(endpoint);
    return fail("cancelled");
  }
  const std::string driver = dialed->driver;
  post([this,
        follow = Follow{.shared = shared,
                        .driver_name = driver,
                        .engineer_name = engineer_name,
                        .endpoint = endpoint,
                        .code = code},
        first = std::move(*dialed),
        queue = std::make_shared<Receiver<std::string>>(std::move(*first_queue))] {
    follow_driver(*this, follow, first, std::move(*queue));
  });
  return driver;
}

}  // namespace corvane::remote
