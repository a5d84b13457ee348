#include "remote/driver_dial.h"

#include <array>

#include "base/encoding.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/events.h"
#include "remote/engineer_commands.h"
#include "remote/link_error.h"
#include "remote/registry_fingerprint.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

// What a driver's app sends as events: its engine's, but for the frames, which come as messages
// of their own kind, and its driver state. The shell's own events ("remote", "update", "synced",
// "overlay", ...) and the notices that speak of this app's data never come from a driver.
constexpr std::array driver_event_types = {
    engine::event_type::session,  engine::event_type::meta,   engine::event_type::status,
    engine::event_type::notice,   engine::event_type::tracks, engine::event_type::standings,
    engine::event_type::engineer, driver_state_event,
};
constexpr auto local_notice_kinds =
    union_tags<engine::Notice, engine::notice::Maintenance, engine::notice::DataRestored>();

std::string stream_error(const std::string& error) {
  return error == "timed out" ? link_error(LinkError::timeout) : error;
}

}  // namespace

Result<DialedDriver> dial_driver(peer::Endpoint& endpoint, const wire::EngineerCode& code,
                                 const std::string& engineer_name, const Timing& timing) {
  const Instant dial_deadline = timing.deadline(timing.dial);
  auto connection = endpoint.dial(code.address, dial_deadline);
  if (!connection) {
    if (connection.error() == "timed out") {
      return fail(link_error(LinkError::timeout));
    }
    return fail("{}: {}", link_error(LinkError::unreachable), connection.error());
  }
  DialedDriver dialed{.connection = std::move(*connection)};
  auto stream = dialed.connection->open_stream(dial_deadline);
  if (!stream) {
    return fail(stream_error(stream.error()));
  }
  dialed.stream = std::move(*stream);

  const std::string hello =
      json::object("appVersion", wire::app_version, "name", engineer_name, "registry",
                   registry_fingerprint(), "secret", wire::encode_base32(code.secret))
          .text;
  if (const Status written = wire::write_message(
          *dialed.stream, wire::frame_message(wire::Kind::hello, hello), dial_deadline);
      !written) {
    return fail(stream_error(written.error()));
  }
  // The driver has until then to answer, however long the hello took to go out.
  const Instant answer_deadline = timing.deadline(timing.answer);
  auto answer = wire::read_message(*dialed.stream, wire::max_first_message, answer_deadline);
  if (!answer) {
    return fail(stream_error(answer.error()));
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

bool accepted_driver_event(std::string_view event) {
  const auto parsed = json::parse(event);
  if (!parsed || !parsed->as_object()) {
    return false;
  }
  const std::string* type = (*parsed)["t"].as_string();
  if (!type || !listed(driver_event_types, *type)) {
    return false;
  }
  if (*type == engine::event_type::notice) {
    const std::string* kind = (*parsed)["d"]["kind"].as_string();
    return !kind || !listed(local_notice_kinds, *kind);
  }
  return true;
}

}  // namespace corvane::remote
