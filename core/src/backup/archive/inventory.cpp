/*
 * Builds the list of files an export will read and tests them again later. `list_export` offers
 * fixed names and names found by listing folders; `collect_inventory` is the one gate to the list,
 * checking the name against the allowlist, then the path on disk, then the size. `check_real_path`
 * does the disk part and serves `check_unchanged` too. Failures pass up through TRY and end the
 * listing, whereas an absent file only leaves its item out. The database is not collected here.
 */
#include "backup/archive/inventory.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include <dirent.h>

#include "appdata/layout.h"
#include "backup/archive/format.h"
#include "base/json.h"
#include "base/text.h"
#include "games/game_id.h"

namespace corvane::backup {
namespace {

// `path` must already be known to start with `root`, as the first loop steps past the root's
// components without looking for the end. From "/data/tracks/a.json" and "/data" it gives
// "tracks/a.json".
Path relative_part(const Path& path, const Path& root) {
  Path rest;
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r) {
    ++p;
  }
  for (; p != path.end(); ++p) {
    rest /= *p;
  }
  return rest;
}

bool is_plain_component(const Path& piece) {
  const std::string text = piece.string();
  return !text.empty() && text != "." && text != ".." && text.find('/') == std::string::npos;
}

// Lists a folder's entries with their types, not following links; absent when the folder is
// missing, a link or no folder.
struct Listed {
  std::string name;
  struct stat status;
};

// A link to a folder counts as absent, as lstat does not follow it. A folder that cannot be
// opened, or an entry that vanishes before its own lstat, is an error, since a short list would
// pass for a complete one.
Result<std::optional<std::vector<Listed>>> list_real_folder(const Path& folder) {
  struct stat status{};
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return std::optional<std::vector<Listed>>();
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    return fail(os_error_text());
  }
  std::vector<Listed> entries;
  while (true) {
    // readdir returns null both at the end and on failure and sets errno only on failure, so errno
    // is cleared before the call and saved before closedir can change it.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      const int error = errno;
      ::closedir(dir);
      if (error != 0) {
        return fail(os_error_text(error));
      }
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    struct stat entry_status{};
    if (::lstat((folder / name).c_str(), &entry_status) != 0) {
      const int error = errno;
      ::closedir(dir);
      return fail(os_error_text(error));
    }
    entries.push_back({name, entry_status});
  }
  // readdir promises no order; sorting by name makes the same folder give the same list.
  std::ranges::sort(entries, {}, &Listed::name);
  return std::optional(std::move(entries));
}

Status collect_tracks(std::vector<ExportItem>& items, const Path& data_dir,
                      const std::string& folder) {
  const auto entries = TRY(list_real_folder(data_dir / folder));
  if (!entries) {
    return {};
  }
  for (const Listed& entry : *entries) {
    // Other files are skipped, but a ".json" name goes on to the allowlist: "notes.txt" is
    // ignored, while "My Track.json" ends the export with an error.
    if (S_ISREG(entry.status.st_mode) && repair_utf8(entry.name).ends_with(".json")) {
      TRY(collect_inventory(items, data_dir, folder + "/" + entry.name));
    }
  }
  return {};
}

Status collect_versions(std::vector<ExportItem>& items, const Path& data_dir,
                        const std::string& folder) {
  const auto entries = TRY(list_real_folder(data_dir / folder));
  if (!entries) {
    return {};
  }
  // Both files of a version reduce to the same digits, so the set holds it once. Its order is that
  // of text: "10" comes before "9".
  std::set<std::string> versions;
  for (const Listed& entry : *entries) {
    if (const auto digits = version_digits(entry.name); digits && S_ISREG(entry.status.st_mode)) {
      versions.insert(std::string(*digits));
    }
  }
  for (const std::string& digits : versions) {
    const std::string json = folder + "/" + digits + ".json";
    const std::string meta = folder + "/" + digits + ".meta";
    if (is_file(data_dir / json) && is_file(data_dir / meta)) {
      TRY(collect_inventory(items, data_dir, json));
      TRY(collect_inventory(items, data_dir, meta));
    }
  }
  return {};
}

// Case counts, and a leading dot starts no extension: "a.gt7rec" is taken, "a.GT7REC" and
// ".gt7rec" are not.
bool has_recording_extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot != 0 && name.substr(dot + 1) == "gt7rec";
}

Status walk_recordings(std::vector<ExportItem>& items, const Path& data_dir,
                       const std::string& folder) {
  const auto entries = TRY(list_real_folder(data_dir / folder));
  if (!entries) {
    return {};
  }
  for (const Listed& entry : *entries) {
    const std::string name = folder + "/" + entry.name;
    // The types come from lstat, so a link to a folder enters neither branch and the recursion
    // cannot loop through one.
    if (S_ISDIR(entry.status.st_mode)) {
      TRY(walk_recordings(items, data_dir, name));
    } else if (S_ISREG(entry.status.st_mode) && has_recording_extension(entry.name)) {
      TRY(collect_inventory(items, data_dir, name));
    }
  }
  return {};
}

}  // namespace

// Compares whole components, so "/data2/a" does not start with "/data", as it would as text.
// Nothing is resolved first; ".." is compared as written.
bool starts_with_components(const Path& path, const Path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) {
      return false;
    }
  }
  return true;
}

// Gives the lstat result of a regular file, `Absent` where there is no such file to take, and an
// error when `path` lies outside `root` or the system cannot answer. `root` may itself be a link;
// the rule against links holds below it.
Result<RealPath> check_real_path(const Path& root, const Path& path) {
  if (!starts_with_components(path, root)) {
    return fail("app data path is outside its trusted root");
  }
  struct stat root_status{};
  if (::stat(root.c_str(), &root_status) != 0) {
    if (errno == ENOENT) {
      return RealPath(Absent{});
    }
    return fail(os_error_text());
  }
  if (!S_ISDIR(root_status.st_mode)) {
    return RealPath(Absent{});
  }
  std::error_code error;
  const Path canonical_root = fs::canonical(root, error);
  if (error) {
    return fail(os_error_text(error.value()));
  }
  const Path rest = relative_part(path, root);
  if (rest.empty()) {
    return RealPath(Absent{});
  }
  Path walked = root;
  struct stat status{};
  for (auto piece = rest.begin(); piece != rest.end(); ++piece) {
    if (!is_plain_component(*piece)) {
      return RealPath(Absent{});
    }
    walked /= *piece;
    if (::lstat(walked.c_str(), &status) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) {
        return RealPath(Absent{});
      }
      return fail(os_error_text());
    }
    const bool last = std::next(piece) == rest.end();
    if (S_ISLNK(status.st_mode) || (last ? !S_ISREG(status.st_mode) : !S_ISDIR(status.st_mode))) {
      return RealPath(Absent{});
    }
  }
  // The walk tested one component at a time, and a folder can be swapped for a link meanwhile.
  // Resolving the whole path again and comparing it with the resolved root catches one that now
  // leads outside.
  const Path canonical = fs::canonical(walked, error);
  if (error) {
    if (error == std::errc::no_such_file_or_directory) {
      return RealPath(Absent{});
    }
    return fail(os_error_text(error.value()));
  }
  if (!starts_with_components(canonical, canonical_root)) {
    return RealPath(Absent{});
  }
  return RealPath(status);
}

// The name is tested before the disk, so a refused name is an error even when no such file exists.
// The size limit is inclusive: a "settings.bak3" of 33,554,432 bytes is normal, and one byte more
// sets `too_large`.
Status collect_inventory(std::vector<ExportItem>& items, const Path& data_dir,
                         std::string_view candidate) {
  std::string name(candidate);
  std::ranges::replace(name, '\\', '/');
  TRY(check_allowlisted_path(name));
  const Path path = data_dir / candidate;
  const RealPath found = TRY(check_real_path(data_dir, path));
  const auto* status = std::get_if<struct stat>(&found);
  if (!status) {
    return {};
  }
  const auto size = static_cast<uint64_t>(status->st_size);
  const bool too_large = size > entry_size_limit(name);
  if (too_large && name.starts_with("recordings/")) {
    return fail("app data exceeds backup size limit: {}", name);
  }
  items.push_back({std::move(name), path, size, too_large});
  return {};
}

Status collect_recordings(std::vector<ExportItem>& items, const Path& data_dir) {
  return walk_recordings(items, data_dir, std::string(appdata::recordings_folder));
}

Result<std::vector<ExportItem>> list_export(const Path& data_dir, bool include_recordings) {
  std::vector<ExportItem> items;
  TRY(collect_inventory(items, data_dir, appdata::settings_file));
  TRY(collect_inventory(items, data_dir, appdata::training_file));
  for (int n = 1; n <= max_bak_number; ++n) {
    TRY(collect_inventory(items, data_dir, fmt::format("settings.bak{}", n)));
  }
  for (const games::GameId game : games::all_games) {
    const std::string dashboard = appdata::dashboard_file(game);
    TRY(collect_inventory(items, data_dir, dashboard));
    const std::string stem = dashboard.substr(0, dashboard.rfind('.'));
    for (int n = 1; n <= max_bak_number; ++n) {
      TRY(collect_inventory(items, data_dir, fmt::format("{}.bak{}", stem, n)));
    }
    TRY(collect_tracks(items, data_dir, game_folder("tracks", game)));
    TRY(collect_versions(items, data_dir, game_folder("versions", game)));
    TRY(collect_inventory(items, data_dir,
                          fmt::format("track-packs/{}.json.gz", json::name_of(game))));
  }
  TRY(collect_inventory(items, data_dir, "track-packs/world.json.gz"));
  if (include_recordings) {
    TRY(collect_recordings(items, data_dir));
  }
  return items;
}

// The database file passes without a look at the disk. For the others a missing file is now an
// error, though the listing would have skipped it, because the item is already on the list.
Status check_unchanged(const Path& data_dir, const ExportItem& item) {
  if (item.name == appdata::database_file) {
    return {};
  }
  const RealPath found = TRY(check_real_path(data_dir, item.path));
  const auto* status = std::get_if<struct stat>(&found);
  if (!status) {
    return fail("app data file is missing or redirected outside the profile: {}", item.name);
  }
  if (static_cast<uint64_t>(status->st_size) != item.size) {
    return fail("app data changed while exporting: {}", item.name);
  }
  return {};
}

}  // namespace corvane::backup
