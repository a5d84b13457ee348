#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/json/describe.h"
#include "base/json/writer.h"
#include "games/game_id.h"

// Saved versions of a game's dashboard document. Each is "<id>.json" with "<id>.meta" beside it.
namespace corvane::appdata {

inline constexpr size_t max_versions = 30;
inline constexpr size_t max_label_chars = 80;

// The content of a ".meta" file, which always holds `label` ("" when there is none): backups refuse
// a version without one. It reads in that form only: an object with every member, once each.
struct VersionInfo {
  // The digits of `at`.
  std::string id;
  // Unix milliseconds.
  uint64_t at = 0;
  std::string label;
  uint64_t bytes = 0;
};
JSON_RECORD(VersionInfo, (id, at, label, bytes), object_only)

// Replies leave `label` out when there is none.
void json_write(json::Writer& writer, const VersionInfo& info);

// The version takes the first free millisecond from `now_ms` on. The oldest beyond the limit go.
Result<VersionInfo> save_version(const Path& data_dir, games::GameId game, std::string_view label,
                                 std::string_view text, int64_t now_ms);

// Newest first. A version whose ".meta" file is damaged is not listed.
std::vector<VersionInfo> list_versions(const Path& data_dir, games::GameId game);

// An id that is not 1 to 20 digits names nothing.
std::optional<std::string> load_version(const Path& data_dir, games::GameId game,
                                        std::string_view id);
void delete_version(const Path& data_dir, games::GameId game, std::string_view id);

}  // namespace corvane::appdata
