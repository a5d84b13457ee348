// The engineer's side, from the code the user typed to a link that the driver accepted.

#include "base/encoding.h"
#include "base/json.h"
#include "base/text.h"
#include "base/uuid.h"
#include "remote/driver_dial.h"
#include "remote/following.h"
#include "remote/registry_fingerprint.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

// Only the exact text "timed out" is translated; any other error passes through unchanged.
std::string link_error(const std::string& error) {
  return error == "timed out" ? std::string("timeout") : error;
}

}  // namespace

// Connects, sends the hello and waits for the verdict. One deadline spans the dial, the opening of
// the stream and the sending of the hello: if 10 seconds are allowed and the dial takes 7, the
// other two steps share the remaining 3. On failure the error is a short word such as "timeout",
// the driver's own reason or the text of the failed step.
Result<DialedDriver> dial_driver(peer::Endpoint& endpoint, const wire::EngineerCode& code,
                                 const std::string& engineer_name, const Timing& timing) {
  const Instant dial_deadline = timing.deadline(timing.dial);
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
  const Instant answer_deadline = timing.deadline(timing.answer);
  auto answer = wire::read_message(*dialed.stream, wire::max_first_message, answer_deadline);
  if (!answer) {
    return fail(link_error(answer.error()));
  }
  // A payload that does not parse becomes null instead of an error. An accept then still counts,
  // with an empty driver name, and a refusal reads "rejected".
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

Following::Following(LinkContext& link, wire::EngineerCode code, std::string engineer_name)
    : link_(link),
      code_(std::move(code)),
      engineer_name_(std::move(engineer_name)),
      generation_(new_uuid()) {}

// Opening the endpoint and dialing both run without the lock, as they can take long.
Result<DialedDriver> Following::dial() {
  std::shared_ptr<peer::Endpoint> endpoint = TRY(open_endpoint(link_.options(), dial_online_wait));
  {
    const std::lock_guard lock(mutex_);
    // The user may have left while the endpoint was opening. Checking the phase and storing the
    // endpoint under one lock leaves no gap: whoever changes the phase later finds the endpoint in
    // `endpoint_`.
    if (phase_ == Phase::left) {
      endpoint->close();
      return fail("cancelled");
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
    // If the phase has moved on during the dial, the new link is dropped here and no status is
    // published.
    if (phase_ != Phase::dialing) {
      return;
    }
    phase_ = Phase::linked;
    id_ = to_hex(as_bytes(first.connection->peer_key()));
    auto [requests, queued] = make_channel<std::string>();
    requests_ = std::move(requests);
    queue.emplace(std::move(queued));
    // Published under the lock, so that no other phase change made under it can come between the
    // new phase and its report.
    link_.publish_status(RemoteStatus::engineer("connected", first.driver, std::move(path)));
  }
  // The job holds a shared pointer to this object, which keeps it alive until follow returns.
  link_.post([self = shared_from_this(), first = std::move(first),
              queue = std::make_shared<Receiver<std::string>>(std::move(*queue))]() mutable {
    self->follow(std::move(first), std::move(*queue));
  });
}

}  // namespace corvane::remote
