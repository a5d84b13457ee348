#include "overlay/control_methods.h"

namespace corvane::overlay {
namespace {

constexpr int64_t lowest_asked_port = 1024;
constexpr int64_t highest_port = 65535;

// 0, the default, unless the page asked for a port that a user program may take.
uint16_t asked_port(const json::Value& params) {
  const auto port = params["port"].as_int64();
  if (!port || *port < lowest_asked_port || *port > highest_port) {
    return 0;
  }
  return static_cast<uint16_t>(*port);
}

std::optional<std::string> asked_key(const json::Value& params) {
  const std::string* const key = params["lanKey"].as_string();
  if (!key || key->empty()) {
    return std::nullopt;
  }
  return *key;
}

bridge::Reply server_reply(std::optional<uint16_t> port, bool lan) {
  return bridge::reply(json::object("lanIp", lan ? lan_ip() : std::nullopt, "port", port));
}

}  // namespace

bridge::MethodOutcome handle_control_request(OverlayServer& server, std::string_view method,
                                             const json::Value& params) {
  if (method == "overlay_start") {
    std::optional<std::string> key = asked_key(params);
    const bool lan = key.has_value();
    return server_reply(TRY(server.start(asked_port(params), std::move(key))), lan);
  }
  if (method == "overlay_stop") {
    server.stop();
    return bridge::null_reply();
  }
  if (method == "overlay_status") {
    return server_reply(server.status(), server.lan_enabled());
  }
  return bridge::pass;
}

}  // namespace corvane::overlay
