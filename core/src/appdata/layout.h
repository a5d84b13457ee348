#pragma once

#include <string>
#include <string_view>

#include "base/file.h"
#include "games/game_id.h"

// The names in the application-data folder. GT7 came first, so its names carry no game id.
// Nothing here touches the disk but ensure_dir().
namespace corvane::appdata {

inline constexpr std::string_view settings_file = "settings.json";
inline constexpr std::string_view training_file = "training.json";
inline constexpr std::string_view database_file = "gt7.db";
inline constexpr std::string_view journal_file = "gt7.pending.json";
inline constexpr std::string_view logs_folder = "logs";
inline constexpr std::string_view recordings_folder = "recordings";
inline constexpr std::string_view models_folder = "models";

// "dashboard.json", "dashboard-f1.json"
std::string dashboard_file(games::GameId game);
// "tracks", "tracks-f1"
Path tracks_dir(const Path& data_dir, games::GameId game);
// "versions", "versions-f1"
Path versions_dir(const Path& data_dir, games::GameId game);

// "com.corvane.app" in the user's data home, or "corvane-appdata" in the temporary folder for a
// user who has none.
Path default_data_dir();

// Creates the folder if it can; whatever uses it next reports the failure.
Path ensure_dir(Path folder);

}  // namespace corvane::appdata
