#pragma once

#include <string_view>

#include "bridge/method.h"
#include "platform/platform.h"

namespace corvane::native {

// The rows of notifications, links, and the device permissions that a desktop always grants.
extern const bridge::MethodGroup desktop_methods;

// A text parameter without its control characters, cut to `max_chars`.
std::string param_text(const json::Value& params, std::string_view key, size_t max_chars);

}  // namespace corvane::native
