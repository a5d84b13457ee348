#pragma once

#include <string_view>

#include "base/json/value.h"
#include "bridge/method.h"
#include "remote/link_context.h"

namespace corvane::remote {

// One engineer's request on the driver's app: only the forwarded methods and the engine commands
// that an engineer may send pass, and those that change app data wait for no backup, restore or
// update but fail with `app_data_busy`. Screens and messages go to the driver's windows.
// The rows of what an engineer shows in the driver's windows, which the driver's app answers.
extern const bridge::MethodGroup driver_methods;

bridge::Reply answer_engineer_request(const LinkContext& link, std::string_view method,
                                      const json::Value& params);

}  // namespace corvane::remote
