#pragma once

#include <string>

#include "base/result.h"

namespace corvane::platform::gtk {

// Asks the desktop's notification service, over the session bus, and waits for its answer.
Status send_notification(const std::string& title, const std::string& body);

}  // namespace corvane::platform::gtk
