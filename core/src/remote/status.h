#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::json {
class Writer;
}

namespace corvane::remote {

// One admitted engineer as the driver's page lists it. `path` is "direct" or "relay".
struct EngineerStatus {
  uint64_t id = 0;
  std::string name;
  std::string path;

  bool operator==(const EngineerStatus&) const = default;
};

enum class RemoteRole { off, sharing, engineer };

// What the page shows of the link. Every variant has `relay`, whether this run has a relay to
// fall back on (a build setting that CORVANE_RELAY overrides, so the page cannot know it alone);
// otherwise only the members of the role's own variant are written: sharing has `code` and
// `engineers`; engineer has `state` ("connecting", "connected" or "reconnecting"), `driver`,
// `path` and `error`.
struct RemoteStatus {
  RemoteRole role = RemoteRole::off;
  bool relay = false;
  std::string code;
  std::vector<EngineerStatus> engineers;
  std::string state;
  std::optional<std::string> driver;
  std::optional<std::string> path;
  std::optional<std::string> error;

  static RemoteStatus sharing(std::string code, std::vector<EngineerStatus> engineers = {});
  static RemoteStatus engineer(std::string state, std::optional<std::string> driver = {},
                               std::optional<std::string> path = {},
                               std::optional<std::string> error = {});

  bool operator==(const RemoteStatus&) const = default;
};

// Members in ascending key order, as every JSON text of the link.
void json_write(json::Writer& writer, const RemoteStatus& status);
// The "remote" event.
std::string status_event(const RemoteStatus& status);

}  // namespace corvane::remote
