#pragma once

#include <string_view>

#include "base/json.h"
#include "bridge/outcome.h"
#include "overlay/server.h"

namespace corvane::overlay {

// The windows' requests that run the server: `overlay_start` {port?, lanKey?} and
// `overlay_status` answer {lanIp, port}, `overlay_stop` answers null. Any other method passes.
// `overlay_start` may wait about a second for a previous server to let go of its port.
bridge::MethodOutcome handle_control_request(OverlayServer& server, std::string_view method,
                                             const json::Value& params);

}  // namespace corvane::overlay
