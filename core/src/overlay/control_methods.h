#pragma once

#include "bridge/method.h"
#include "overlay/server.h"

namespace corvane::overlay {

// The windows' requests that run the server: `overlay_start` {port?, lanKey?} and
// `overlay_status` answer {lanIp, port}, `overlay_stop` answers null. `overlay_start` may wait
// about a second for a previous server to let go of its port.
extern const bridge::MethodGroup control_methods;

}  // namespace corvane::overlay
