/*
 * Decides whether a request, and later a page's WebSocket, may reach the overlay server, and turns
 * request targets into asset paths. admit takes one of two ways: a loopback peer is judged by its
 * Host alone, any other by its Host and the access key. What it returns for the second kind
 * carries the rewritten host that origin_allowed later compares with the page's Origin, so
 * admission comes first. Nothing is kept between calls, so connection threads share no state here.
 */
#include "overlay/admission.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <arpa/inet.h>
#include <fmt/core.h>

#include "base/bytes.h"
#include "base/crypto.h"
#include "base/text.h"

namespace corvane::overlay {
namespace {

// "192.168.1.20:37850" on a server bound to 37850, rewritten as parsed; nothing for host names,
// IPv6 addresses and other ports.
std::optional<std::string> parse_lan_host(std::string_view host, uint16_t port) {
  // The last colon splits off the port, so "[::1]:37850" leaves "[::1]", which inet_pton refuses
  // as no IPv4 address.
  const size_t colon = host.rfind(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string address_text(host.substr(0, colon));
  in_addr address{};
  if (inet_pton(AF_INET, address_text.c_str(), &address) != 1) {
    return std::nullopt;
  }
  const std::string_view port_text = host.substr(colon + 1);
  uint16_t named_port = 0;
  const auto [end, error] =
      std::from_chars(port_text.data(), port_text.data() + port_text.size(), named_port);
  // from_chars alone would stop at the first odd character and still succeed, hence the check of
  // `end`; 70000 overflows uint16_t and comes back as an error. Leading zeros pass: "037850"
  // parses to 37850, and the result then names 37850.
  if (!is_ascii_digits(port_text) || error != std::errc() ||
      end != port_text.data() + port_text.size() || named_port != port) {
    return std::nullopt;
  }
  std::array<char, INET_ADDRSTRLEN> canonical{};
  inet_ntop(AF_INET, &address, canonical.data(), canonical.size());
  return fmt::format("{}:{}", canonical.data(), port);
}

// Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above 0x7E).
// An empty origin passes here and is refused by the later comparisons.
bool is_usable_origin(std::string_view origin) {
  return std::ranges::all_of(origin, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
}

bool is_key(std::string_view candidate, std::string_view key) {
  return secrets_equal(as_bytes(candidate), as_bytes(key));
}

// The first `key` parameter of the query decides; values are compared as sent.
bool query_has_key(std::string_view target, std::string_view key) {
  const size_t question = target.find('?');
  if (question == std::string_view::npos) {
    return false;
  }
  std::string_view query = target.substr(question + 1);
  query = query.substr(0, query.find('#'));
  for (const std::string_view piece : split(query, '&')) {
    const size_t equals = piece.find('=');
    if (equals != std::string_view::npos && piece.substr(0, equals) == "key") {
      return is_key(piece.substr(equals + 1), key);
    }
  }
  return false;
}

// Nothing when the cookie has no `pk`.
std::optional<bool> cookie_has_key(std::optional<std::string_view> cookie, std::string_view key) {
  if (!cookie) {
    return std::nullopt;
  }
  for (const std::string_view piece : split(*cookie, ';')) {
    // Browsers put a space after each ';', so "a=1; pk=K" splits into "a=1" and " pk=K";
    // untrimmed, the name would not match.
    const std::string_view pair = trim(piece);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == "pk") {
      return is_key(pair.substr(equals + 1), key);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Admitted> admit(const RequestFacts& request, bool loopback_peer, uint16_t port,
                              const std::optional<std::string>& lan_key) {
  if (loopback_peer) {
    if (!request.host || !names_loopback(*request.host, port)) {
      return std::nullopt;
    }
    return Admitted{};
  }
  // Without a configured key no peer of the home network gets in, whatever it sends.
  if (!lan_key || !request.has_fields || !request.host) {
    return std::nullopt;
  }
  std::optional<std::string> host = parse_lan_host(*request.host, port);
  if (!host) {
    return std::nullopt;
  }
  const bool query_matched = query_has_key(request.target, *lan_key);
  // A cookie without `pk` counts the same as one with a wrong key.
  const bool cookie_matched = cookie_has_key(request.cookie, *lan_key).value_or(false);
  if (!query_matched && !cookie_matched) {
    return std::nullopt;
  }
  LanAdmission lan{.host = std::move(*host)};
  // Only a key from the query is handed back for the cookie, even if the cookie matched too; a
  // peer that came in by cookie alone gets no new one.
  if (query_matched) {
    lan.cookie_key = *lan_key;
  }
  return Admitted{.lan = std::move(lan)};
}

bool names_loopback(std::string_view authority, std::optional<uint16_t> port) {
  const size_t colon = authority.find(':');
  const std::string_view name = authority.substr(0, colon);
  const std::string_view named_port =
      colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
  if (name != "127.0.0.1" && name != "localhost") {
    return false;
  }
  if (port) {
    // Compared as text, so "localhost:037850" is refused for port 37850, unlike in parse_lan_host.
    return colon != std::string_view::npos && named_port == fmt::format("{}", *port);
  }
  return named_port.empty() || is_ascii_digits(named_port);
}

bool is_loopback_origin(std::string_view origin, std::optional<uint16_t> port) {
  constexpr std::string_view scheme = "http://";
  // Whatever follows the scheme counts as authority: a trailing '/' makes the port text "37850/",
  // which does not match.
  return origin.starts_with(scheme) && names_loopback(origin.substr(scheme.size()), port);
}

bool origin_allowed(std::optional<std::string_view> origin, uint16_t port,
                    const LanAdmission* lan) {
  if (!origin || !is_usable_origin(*origin)) {
    return false;
  }
  if (lan) {
    return *origin == "http://" + lan->host;
  }
  return is_loopback_origin(*origin, port);
}

std::string describe_origin(std::optional<std::string_view> origin) {
  if (!origin || !is_usable_origin(*origin)) {
    return "None";
  }
  std::string quoted = "Some(\"";
  for (const char c : *origin) {
    // Line breaks were turned away above, so an origin cannot split a log line; the quote and
    // backslash are escaped to keep the end of the quoted text plain.
    if (c == '"' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  return quoted + "\")";
}

std::string_view strip_query(std::string_view target) {
  return target.substr(0, target.find_first_of("?#"));
}

// The result points into `target` or at a literal, so `target` must outlive it.
std::optional<std::string_view> asset_path(std::string_view target) {
  std::string_view path = strip_query(target);
  if (path.empty() || path == "/") {
    return "index.html";
  }
  // A path of slashes alone finds npos, and removing more than the size is undefined; the clamp
  // leaves an empty path instead.
  path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
  // Looks for the two dots anywhere, so a name such as "a..b" is refused along with "/a/../b".
  if (path.find("..") != std::string_view::npos) {
    return std::nullopt;
  }
  return path;
}

}  // namespace corvane::overlay
