/*
 * Decides whether a link from the page may be opened. A strict parser splits the link into host,
 * port and path, and the checks compare these parts with short fixed lists. Whatever the parser
 * cannot read plainly is refused.
 */
#include "native/links.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/text.h"

namespace corvane::native {
namespace {

using Texts = std::initializer_list<std::string_view>;

constexpr size_t max_bug_report_bytes = 8192;
constexpr uint16_t https_port = 443;

struct HttpsLink {
  std::string host;
  uint16_t port = https_port;
  std::string_view path;
};

bool is_one_of(std::string_view text, Texts texts) {
  return std::ranges::count(texts, text) > 0;
}

// Takes only the plain spelling. The link is opened as it was given, so whatever browsers forgive
// (backslashes, stray white space) could lead another reader to another host.
std::optional<HttpsLink> parse_https(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // The scheme may be in any letter case. A link that changes when its control characters are
  // taken out is refused, not repaired.
  if (!equal_ignoring_ascii_case(url.substr(0, scheme.size()), scheme) ||
      without_controls(url) != url) {
    return std::nullopt;
  }
  url = url.substr(0, url.find_first_of("?#")).substr(scheme.size());
  const std::string_view authority = url.substr(0, url.find('/'));
  const auto parts = split(authority, ':');
  // Without a colon the port is 443. "host:8443" gives 8443, and an empty or non-numeric port, or
  // a second colon, refuses the link.
  const auto port = parts.size() == 1 ? https_port : parse_number<uint16_t>(parts.back());
  if (parts.size() > 2 || !port || authority.find_first_of("@\\+") != std::string_view::npos) {
    return std::nullopt;
  }
  // The host is lowered for comparison, but the path keeps its case. `path` points into the
  // caller's text and must not outlive it.
  return HttpsLink{to_ascii_lower(parts.front()), *port, url.substr(authority.size())};
}

bool is_site_page(std::string_view url, std::string_view web_site, Texts paths) {
  const auto link = parse_https(url);
  const auto site = parse_https(web_site);
  // The host must match in full and the port must be 443. An empty web_site does not parse, so
  // nothing passes then.
  return link && site && link->host == site->host && link->port == https_port &&
         is_one_of(link->path, paths);
}

}  // namespace

bool check_online_link(std::string_view url, std::string_view web_site) {
  return is_site_page(url, web_site, {"/en/login", "/en/dashboard", "/pt/entrar", "/pt/painel"});
}

bool check_bug_report_link(std::string_view url, std::string_view web_site) {
  return url.size() <= max_bug_report_bytes &&
         is_site_page(url, web_site, {"/en/report-bug", "/pt/reportar-bug", "/report-bug"});
}

// Only the host is restricted; any port and path are accepted.
bool check_support_link(std::string_view url) {
  const auto link = parse_https(url);
  return link &&
         is_one_of(link->host, {"wa.me", "whatsapp.com", "www.whatsapp.com", "chat.whatsapp.com"});
}

}  // namespace corvane::native
