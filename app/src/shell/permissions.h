#pragma once

#include <string_view>

#include "base/result.h"

namespace corvane::shell {

// Whether a page may call a command. A page that is not Corvane's own may call nothing. Its own may
// call "subscribe" and "request" from any window, and from the program's windows the built-in
// commands ("plugin:window|inner_size") of the core default set.
Status check_permission(std::string_view command, std::string_view window, bool from_own_page);

}  // namespace corvane::shell
