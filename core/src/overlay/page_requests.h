#pragma once

#include <string>
#include <string_view>

#include "overlay/server.h"

namespace corvane::overlay {

// Answers one message of an overlay page, {id, method, params}, with its reply. Only read-only
// methods reach `handler`; saves, log lines and frame acknowledgements succeed without effect, and
// everything else is refused. A message that is not JSON is refused with a null id; one that is not
// an object with a text `method` counts as the method with the empty name.
std::string answer_page_request(std::string_view message, const RequestHandler& handler);

}  // namespace corvane::overlay
