/*
 * Loads documents with a fallback to numbered backup copies and saves them through one checked
 * path. Text that is not JSON is refused before write_atomic() is called. Loading tries the file
 * itself, then copy 1 up to max_backup_copies, and returns the first text that passes.
 */
#include "appdata/documents.h"

#include "appdata/atomic_write.h"
#include "appdata/layout.h"
#include "base/json/parser.h"

namespace corvane::appdata {
namespace {

// Loading does not know this limit: read_json_file() tries the numbers up to max_backup_copies for
// settings too.
constexpr int settings_copies = 1;

Status save_json(const Path& path, std::string_view text, int copies) {
  TRY(json::validate(text));
  return write_atomic(path, text, copies);
}

}  // namespace

std::optional<std::string> read_if_json(const Path& path) {
  auto text = read_file(path, max_document_bytes);
  return text && is_json(*text) ? std::optional(std::move(*text)) : std::nullopt;
}

std::optional<std::string> read_json_file(const Path& data_dir, std::string_view file_name) {
  const Path path = data_dir / file_name;
  auto text = read_if_json(path);
  for (int number = 1; !text && number <= max_backup_copies; ++number) {
    text = read_if_json(backup_copy(path, number));
  }
  return text;
}

std::optional<std::string> load_dashboard(const Path& data_dir, games::GameId game) {
  return read_json_file(data_dir, dashboard_file(game));
}

Status save_dashboard(const Path& data_dir, games::GameId game, std::string_view text) {
  return save_json(data_dir / dashboard_file(game), text, max_backup_copies);
}

Status save_settings(const Path& data_dir, std::string_view text) {
  return save_json(data_dir / settings_file, text, settings_copies);
}

}  // namespace corvane::appdata
