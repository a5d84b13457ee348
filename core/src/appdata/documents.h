#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "appdata/atomic_write.h"
#include "base/file.h"
#include "games/game_id.h"

// The interface's documents. They are opaque here: all that is asked of one is that it is JSON.
namespace corvane::appdata {

// The text of a file that reads as JSON and is no longer than a document may be.
std::optional<std::string> read_if_json(const Path& path);

// A document's text or, when it is missing or damaged, that of its newest sound backup copy.
std::optional<std::string> read_json_file(const Path& data_dir, std::string_view file_name);

std::optional<std::string> load_dashboard(const Path& data_dir, games::GameId game);
Status save_dashboard(const Path& data_dir, games::GameId game, std::string_view text);

Status save_settings(const Path& data_dir, std::string_view text);

}  // namespace corvane::appdata
