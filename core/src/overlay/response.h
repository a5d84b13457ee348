#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "overlay/admission.h"

namespace corvane::overlay {

// The head of every plain answer, with the overlay pages' own security policy. Home-network
// answers let the page's WebSocket reach the address the phone used; one admitted by the query key
// sets the cookie. The connection always closes after the answer.
std::string response_head(std::string_view status, std::string_view content_type,
                          size_t body_length, uint16_t port, const LanAdmission* lan);

// A page whose Origin does not match, on the wire as it stands.
inline constexpr std::string_view origin_refusal =
    "HTTP/1.1 403 Forbidden\r\n\r\norigin not allowed";

}  // namespace corvane::overlay
