/*
 * Keeps a limited history of dashboard texts as pairs of files, the text in ".json" and its
 * description in ".meta". Listing goes by the ".meta" files, so saving writes that one last and
 * deleting removes it first. Saves to one folder take turns under its PathLock, from the search
 * for an id to the removal of old versions.
 */
#include "appdata/versions.h"

#include <algorithm>
#include <tuple>

#include "appdata/atomic_write.h"
#include "appdata/documents.h"
#include "appdata/layout.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/path_lock.h"
#include "base/text.h"

namespace corvane::appdata {
namespace {

// The largest uint64_t, 18446744073709551615, has 20 digits.
constexpr size_t max_id_digits = 20;

bool is_version_id(std::string_view id) {
  return id.size() <= max_id_digits && is_ascii_digits(id);
}

Path text_file(const Path& folder, std::string_view id) {
  return folder / fmt::format("{}.json", id);
}

Path meta_file(const Path& folder, std::string_view id) {
  return folder / fmt::format("{}.meta", id);
}

// Not json_write(), which drops an empty label: the reader would then refuse the file and the
// version would not be listed.
std::string meta_text(const VersionInfo& info) {
  return json::write(
      json::object("id", info.id, "at", info.at, "label", info.label, "bytes", info.bytes));
}

}  // namespace

Result<VersionInfo> save_version(const Path& data_dir, games::GameId game, std::string_view label,
                                 std::string_view text, int64_t now_ms) {
  TRY(json::validate(text));
  const Path folder = versions_dir(data_dir, game);
  const PathLock lock(folder);

  // A time before 1970 becomes 0.
  auto at = saturate<uint64_t>(now_ms);
  // With 1000.json and 1001.json present, a save at 1000 becomes version 1002.
  while (path_exists(text_file(folder, std::to_string(at)))) {
    ++at;
  }
  VersionInfo info{
      .id = std::to_string(at),
      .at = at,
      .label = std::string(first_chars(without_controls(label), max_label_chars)),
      .bytes = text.size(),
  };
  TRY(write_atomic(text_file(folder, info.id), text));
  if (Status described = write_atomic(meta_file(folder, info.id), meta_text(info)); !described) {
    // Without its description the text would never be listed, and so never removed as an old
    // version.
    delete_version(data_dir, game, info.id);
    return fail(described.error());
  }

  const std::vector<VersionInfo> versions = list_versions(data_dir, game);
  // The list is newest first, so what lies past the limit is the oldest.
  for (size_t i = max_versions; i < versions.size(); ++i) {
    delete_version(data_dir, game, versions[i].id);
  }
  return info;
}

void json_write(json::Writer& writer, const VersionInfo& info) {
  writer.begin_object();
  writer.member("id", info.id);
  writer.member("at", info.at);
  if (!info.label.empty()) {
    writer.member("label", info.label);
  }
  writer.member("bytes", info.bytes);
  writer.end_object();
}

std::vector<VersionInfo> list_versions(const Path& data_dir, games::GameId game) {
  std::vector<VersionInfo> versions;
  for (const Path& path : list_folder(versions_dir(data_dir, game))) {
    if (path.extension() != ".meta") {
      continue;
    }
    // An unreadable file counts as empty text, which is no object, and is skipped like a damaged
    // one.
    if (auto info = json::read<VersionInfo>(read_file(path).value_or(""))) {
      versions.push_back(std::move(*info));
    }
  }
  std::ranges::stable_sort(versions, std::greater(), &VersionInfo::id);
  return versions;
}

std::optional<std::string> load_version(const Path& data_dir, games::GameId game,
                                        std::string_view id) {
  return is_version_id(id) ? read_if_json(text_file(versions_dir(data_dir, game), id))
                           : std::nullopt;
}

// Takes no lock, as save_version() calls it while holding the folder's. Failures are ignored.
void delete_version(const Path& data_dir, games::GameId game, std::string_view id) {
  if (is_version_id(id)) {
    const Path folder = versions_dir(data_dir, game);
    std::ignore = remove_file(meta_file(folder, id));
    std::ignore = remove_file(text_file(folder, id));
  }
}

}  // namespace corvane::appdata
