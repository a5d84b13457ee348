#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Who may fetch from the overlay server. A peer on this computer must name the server by its
// loopback address, since any web page can aim a request at 127.0.0.1 and any host name can be made
// to resolve to it. A peer of the home network must present the access key, in the query once and
// then in the cookie that the answer sets.
namespace corvane::overlay {

// What the admission reads of a request. Views point into the request.
struct RequestFacts {
  std::string_view target;
  // The first field of each name.
  std::optional<std::string_view> host;
  std::optional<std::string_view> cookie;
  bool has_fields = false;
};

// How a peer of the home network came in.
struct LanAdmission {
  // The server's address and port as the peer named them, rewritten from their parsed form.
  std::string host;
  // Present when the key came in the query: the answer then sets it as the cookie.
  std::optional<std::string> cookie_key;
};

struct Admitted {
  // Absent for a peer on this computer.
  std::optional<LanAdmission> lan;
};

// Nothing when the request is refused.
std::optional<Admitted> admit(const RequestFacts& request, bool loopback_peer, uint16_t port,
                              const std::optional<std::string>& lan_key);

// Whether a Host value names this computer by its loopback address: "127.0.0.1" or "localhost",
// then ':' and `port`; without a port, any port or none. Letter case matters.
bool names_loopback(std::string_view authority, std::optional<uint16_t> port);
// An origin of plain HTTP whose host `names_loopback`.
bool is_loopback_origin(std::string_view origin, std::optional<uint16_t> port);

// A page's WebSocket must come from the address through which it was admitted, byte for byte.
// An origin with a byte outside visible ASCII and tab counts as none.
bool origin_allowed(std::optional<std::string_view> origin, uint16_t port, const LanAdmission* lan);
// For the log: Some("http://evil.test") or None.
std::string describe_origin(std::optional<std::string_view> origin);

// The target up to its first '?' or '#'.
std::string_view strip_query(std::string_view target);

// The asset path that a target asks for: no query, no leading '/', "index.html" for the root.
// Nothing when it contains "..".
std::optional<std::string_view> asset_path(std::string_view target);

}  // namespace corvane::overlay
