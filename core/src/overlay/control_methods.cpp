/*
 * Runs one overlay server for the windows: each handler turns a request into a call on it. Start
 * and status share one helper for their answer, so both have the same shape, while stop answers
 * null. The table at the end ties the request names to the handlers and denies all three to the
 * overlay pages.
 */
#include "overlay/control_methods.h"

namespace corvane::overlay {
namespace {

constexpr int64_t lowest_asked_port = 1024;
constexpr int64_t highest_port = 65535;

// 0, the default, unless the page asked for a port that a user program may take.
uint16_t asked_port(const json::Value& params) {
  const auto port = params["port"].as_int64();
  // Checked on the 64-bit value, before the cast narrows it: 65537 would otherwise become port 1.
  if (!port || *port < lowest_asked_port || *port > highest_port) {
    return 0;
  }
  return static_cast<uint16_t>(*port);
}

std::optional<std::string> asked_key(const json::Value& params) {
  const std::string* const key = params["lanKey"].as_string();
  // An empty key counts as none, so the answer to such a start carries no LAN address.
  if (!key || key->empty()) {
    return std::nullopt;
  }
  return *key;
}

bridge::Reply server_reply(std::optional<uint16_t> port, bool lan) {
  return bridge::reply(OverlayServerAddress{.lan_ip = lan ? lan_ip() : std::nullopt, .port = port});
}

bridge::Reply start(OverlayServer& server, const bridge::WindowCall& call) {
  std::optional<std::string> key = asked_key(call.params);
  const bool lan = key.has_value();
  return server_reply(TRY(server.start(asked_port(call.params), std::move(key))), lan);
}

bridge::Reply stop(OverlayServer& server, const bridge::WindowCall&) {
  server.stop();
  return bridge::null_reply();
}

bridge::Reply status(OverlayServer& server, const bridge::WindowCall&) {
  return server_reply(server.status(), server.lan_enabled());
}

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::native;

constexpr auto rows = std::to_array<bridge::HostMethod<OverlayServer>>({
    {"overlay_start", start, native, local, denied},
    {"overlay_stop", stop, native, local, denied},
    {"overlay_status", status, native, local, denied},
});

}  // namespace

constinit const bridge::MethodGroup control_methods = rows;

}  // namespace corvane::overlay
