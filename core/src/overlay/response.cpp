/*
 * Builds the head of a plain HTTP answer; the caller must follow it with a body of exactly
 * `body_length` bytes.
 */
#include "overlay/response.h"

#include <fmt/core.h>

namespace corvane::overlay {

std::string response_head(std::string_view status, std::string_view content_type,
                          size_t body_length, uint16_t port, const LanAdmission* lan) {
  // The leading space makes it one more entry in the connect-src list; without `lan` nothing is
  // added.
  const std::string lan_source = lan ? fmt::format(" ws://{}", lan->host) : std::string();
  // The header carries its own line end, so leaving it out leaves no blank line, which would end
  // the head too early. Max-Age is 365 days in seconds.
  const std::string cookie =
      lan && lan->cookie_key
          ? fmt::format(
                "Set-Cookie: pk={}; Path=/; HttpOnly; SameSite=Strict; Max-Age=31536000\r\n",
                *lan->cookie_key)
          : std::string();
  return fmt::format(
      "HTTP/1.1 {status}\r\n"
      "Content-Type: {type}\r\n"
      "Content-Length: {length}\r\n"
      "Cache-Control: no-cache\r\n"
      "X-Content-Type-Options: nosniff\r\n"
      "Content-Security-Policy: default-src 'self'; script-src 'self'; img-src 'self' data: blob:; "
      "style-src 'self' 'unsafe-inline'; font-src 'self' data:; connect-src 'self' "
      "ws://127.0.0.1:{port} ws://localhost:{port}{lan}; object-src 'none'; base-uri 'none'; "
      "frame-src 'none'; form-action 'none'\r\n"
      "{cookie}"
      "Connection: close\r\n"
      "\r\n",
      fmt::arg("status", status), fmt::arg("type", content_type), fmt::arg("length", body_length),
      fmt::arg("port", port), fmt::arg("lan", lan_source), fmt::arg("cookie", cookie));
}

}  // namespace corvane::overlay
