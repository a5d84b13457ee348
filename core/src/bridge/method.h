#pragma once

#include <span>
#include <string_view>
#include <unordered_map>

#include "base/file.h"
#include "bridge/dispatch.h"
#include "bridge/method_policy.h"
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

// One request method: who answers it, and who may call it. A row names both policies, so that a
// method cannot be added without deciding them.
struct Method {
  // A method of the bridge.
  constexpr Method(std::string_view name, Reply (*answer)(const Call& call),
                   WhileFollowing following, ForOverlay overlay, Access access = {})
      : name(name), answer(answer), policy{Tier::data, following, overlay, access} {}
  // A method that a tier before the bridge answers.
  constexpr Method(std::string_view name, Tier tier, WhileFollowing following, ForOverlay overlay,
                   Access access = {})
      : name(name), policy{tier, following, overlay, access} {}

  std::string_view name;
  Reply (*answer)(const Call& call) = nullptr;
  MethodPolicy policy;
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
extern const MethodGroup methods_before_the_bridge;

using MethodIndex = std::unordered_map<std::string_view, const Method*>;

// The rows of the groups by name; a name in two rows is an error that names it.
Result<MethodIndex> index_methods(std::span<const MethodGroup* const> groups);

// Every group's rows, indexed once. A name in two rows stops the program on first use, which the
// shell makes at its start.
const MethodIndex& all_methods();

// The row of that exact name, or null.
const Method* find_method(std::string_view name);

}  // namespace corvane::bridge
