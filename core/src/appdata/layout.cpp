/*
 * Turns a game id into the names of its files and folders, and finds the folder they live in.
 * Dashboard, tracks and versions share one helper, so a game's suffix is the same in all three.
 * The data folder comes from XDG_DATA_HOME, then HOME, then a temporary folder.
 */
#include "appdata/layout.h"

#include <cstdlib>
#include <tuple>

namespace corvane::appdata {
namespace {

std::string name_for(std::string_view stem, games::GameId game) {
  return game == games::GameId::gt7 ? std::string(stem)
                                    : fmt::format("{}-{}", stem, json::name_of(game));
}

// Relative paths do not count, as the XDG base directory rules ask.
std::optional<Path> folder_in_variable(const char* name) {
  const char* const value = std::getenv(name);
  // An empty variable counts as unset, since its first character is the terminating zero.
  return value && value[0] == '/' ? std::optional<Path>(value) : std::nullopt;
}

}  // namespace

std::string dashboard_file(games::GameId game) {
  return name_for("dashboard", game) + ".json";
}

Path tracks_dir(const Path& data_dir, games::GameId game) {
  return data_dir / name_for("tracks", game);
}

Path versions_dir(const Path& data_dir, games::GameId game) {
  return data_dir / name_for("versions", game);
}

Path default_data_dir() {
  constexpr std::string_view identifier = "com.corvane.app";
  if (const auto data_home = folder_in_variable("XDG_DATA_HOME")) {
    return *data_home / identifier;
  }
  if (const auto home = folder_in_variable("HOME")) {
    return *home / ".local/share" / identifier;
  }
  // The fallback applies to the variable alone, so the folder name is appended to "/tmp" too.
  return folder_in_variable("TMPDIR").value_or("/tmp") / "corvane-appdata";
}

Path ensure_dir(Path folder) {
  std::ignore = create_folder(folder);
  return folder;
}

}  // namespace corvane::appdata
