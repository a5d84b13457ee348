#pragma once

#include <string_view>

#include "bridge/outcome.h"
#include "platform/platform.h"

namespace corvane::native {

// Notifications, links, and the device permissions that a desktop always grants.
bridge::MethodOutcome handle_desktop_request(platform::Platform& platform, std::string_view method,
                                             const json::Value& params);

// A text parameter without its control characters, cut to `max_chars`.
std::string param_text(const json::Value& params, std::string_view key, size_t max_chars);

}  // namespace corvane::native
