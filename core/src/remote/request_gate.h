#pragma once

#include <string_view>

#include "base/json/value.h"
#include "bridge/outcome.h"
#include "remote/link_context.h"

namespace corvane::remote {

// One engineer's request on the driver's app: only the forwarded methods and the engine commands
// that an engineer may send pass, and those that change app data wait for no backup, restore or
// update but fail with `app_data_busy`. Screens and messages go to the driver's windows.
bridge::Reply answer_engineer_request(const LinkContext& link, std::string_view method,
                                      const json::Value& params);

}  // namespace corvane::remote
