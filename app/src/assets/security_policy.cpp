/*
 * Writes the page's content-security policy as one header value, joining fixed directives with the
 * table's script digests and the origins that this build may connect to.
 */
#include "assets/security_policy.h"

#include <algorithm>
#include <vector>

#include "base/build_settings.h"
#include "base/text.h"

namespace corvane::assets {
namespace {

// For an "https" URL the separator is found at 5, so the search for "/" starts at 8 and stops at
// the path. Without a path nothing is cut off.
std::string_view origin_of(std::string_view url) {
  constexpr std::string_view separator = "://";
  return url.substr(0, url.find('/', url.find(separator) + separator.size()));
}

std::string connect_sources(PolicyKind kind) {
  std::vector<std::string_view> sources = {"'self' ipc: http://ipc.localhost"};
  for (const auto url : {build::gt7_tracks_url, build::world_tracks_url, build::online_service}) {
    // An empty URL adds nothing, and URLs that share an origin add it once.
    if (!url.empty() && std::ranges::count(sources, origin_of(url)) == 0) {
      sources.push_back(origin_of(url));
    }
  }
  if (kind == PolicyKind::development) {
    sources.emplace_back("ws: http:");
  }
  return join(sources, " ");
}

}  // namespace

std::string content_security_policy(const AssetTable& assets, PolicyKind kind) {
  return fmt::format(
      "default-src 'self'; "
      "script-src 'self' {}; "
      "img-src 'self' data: blob:; "
      "style-src 'self' 'unsafe-inline'; "
      "font-src 'self' data:; "
      "connect-src {}; "
      "object-src 'none'; "
      "base-uri 'none'; "
      "frame-src 'none'; "
      "form-action 'none'",
      assets.script_digests(), connect_sources(kind));
}

}  // namespace corvane::assets
