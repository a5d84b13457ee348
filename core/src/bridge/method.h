#pragma once

#include <span>
#include <string_view>

#include "base/file.h"
#include "bridge/dispatch.h"
#include "bridge/outcome.h"
#include "bridge/params.h"
#include "games/game_id.h"
#include "storage/store.h"

namespace corvane::bridge {

// What a method works with, borrowed until it answers.
struct Call {
  const json::Value& params;
  const Path& data_dir;
  // The parameter "game"; GT7 when that is missing or names no game.
  games::GameId game;
  const CommandSink& sink;

  storage::StoreResult<storage::Store> open_store() const {
    return storage::open_in_data_dir(data_dir);
  }
};

struct Method {
  std::string_view name;
  Reply (*answer)(const Call& call);
};

// Each group is a file of "bridge/methods" that ends in its table.
using MethodGroup = std::span<const Method>;
extern const MethodGroup information_methods;
extern const MethodGroup document_methods;
extern const MethodGroup engine_methods;
extern const MethodGroup session_methods;
extern const MethodGroup session_file_methods;
extern const MethodGroup lap_methods;
extern const MethodGroup lap_export_methods;
extern const MethodGroup track_methods;
extern const MethodGroup training_methods;
extern const MethodGroup setup_methods;
extern const MethodGroup ranking_methods;
extern const MethodGroup reference_methods;

}  // namespace corvane::bridge
