/*
 * Removes the stored data path by path, first under fixed names and then game by game. TRY returns
 * at the first failure, and since missing files are skipped, another call can carry on from there.
 */
#include "appdata/reset.h"

#include "appdata/atomic_write.h"
#include "appdata/layout.h"
#include "base/path_lock.h"

namespace corvane::appdata {

Status reset_app_data(const Path& data_dir) {
  const PathLock training_lock(data_dir / training_file);
  TRY(remove_document(data_dir / training_file));
  TRY(remove_document(data_dir / dashboard_file(games::GameId::gt7)));
  TRY(remove_document(data_dir / settings_file));
  TRY(remove_document(data_dir / journal_file));
  // SQLite keeps these two files beside a database, and they must not outlive it.
  for (const std::string_view suffix : {"", "-wal", "-shm"}) {
    TRY(remove_file(data_dir / fmt::format("{}{}", database_file, suffix)));
  }
  TRY(remove_folder(data_dir / recordings_folder));
  for (const games::GameId game : games::all_games) {
    TRY(remove_document(data_dir / dashboard_file(game)));
    TRY(remove_folder(tracks_dir(data_dir, game)));
    // A version saved meanwhile would leave its ".meta" file without the text beside it.
    const Path versions = versions_dir(data_dir, game);
    // save_version() locks the same path, so the two take turns.
    const PathLock versions_lock(versions);
    TRY(remove_folder(versions));
  }
  return {};
}

}  // namespace corvane::appdata
