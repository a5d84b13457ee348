#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json/describe.h"
#include "bridge/method.h"
#include "overlay/server.h"

namespace corvane::overlay {

// Where the overlay pages find the server: its port while it runs, and the computer's address on
// the home network while it lets that in.
struct OverlayServerAddress {
  std::optional<std::string> lan_ip;
  std::optional<uint16_t> port;
};
JSON_RECORD(OverlayServerAddress, (lan_ip, port))

// The windows' requests that run the server: `overlay_start` {port?, lanKey?} and
// `overlay_status` answer its address, `overlay_stop` answers null. `overlay_start` may wait
// about a second for a previous server to let go of its port.
extern const bridge::MethodGroup control_methods;

}  // namespace corvane::overlay
