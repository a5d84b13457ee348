#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "base/file.h"
#include "bridge/dispatch.h"
#include "bridge/method_policy.h"
#include "bridge/outcome.h"
#include "bridge/params.h"
#include "games/game_id.h"
#include "storage/kept_stores.h"
#include "storage/store.h"

namespace corvane::bridge {

// What a method of the bridge works with, borrowed until it answers.
struct Call {
  const json::Value& params;
  const Path& data_dir;
  // The parameter "game"; GT7 when that is missing or names no game.
  games::GameId game;
  const CommandSink& sink;

  // The store of `data_dir`, on a connection that the requests keep for each other.
  storage::StoreResult<storage::LentStore> open_store() const {
    return storage::kept_stores().lend(data_dir);
  }
};

// What a method of a tier before the bridge works with, borrowed until it answers.
struct WindowCall {
  // The label of the window whose page asked.
  std::string_view window;
  const json::Value& params;
  // The policies of the method's row.
  const MethodPolicy& policy;
};

namespace detail {
template <typename Row>
inline constexpr char row_kind = 0;
}  // namespace detail

struct UnavailableName;

// What every row has, whoever answers it: its name and policies. A row names both policies, so
// that a method cannot be added without deciding them.
struct MethodRow {
  std::string_view name;
  MethodPolicy policy;

  // This row as a row of `Row`'s kind, or null when it is of another.
  template <typename Row>
  const Row* as() const {
    return kind_ == &detail::row_kind<Row> ? static_cast<const Row*>(this) : nullptr;
  }
  bool answered() const { return answered_(*this); }

 protected:
  template <typename Row>
  constexpr MethodRow(const Row*, std::string_view name, MethodPolicy policy)
      : name(name), policy(policy), kind_(&detail::row_kind<Row>), answered_(&answered_as<Row>) {}

 private:
  // Asked when the index is built, not when the table is: where null pointer checks are kept, as
  // the sanitizers keep them, whether a function's address is null is no constant.
  template <typename Row>
  static bool answered_as(const MethodRow& row) {
    if constexpr (std::is_same_v<Row, UnavailableName>) {
      return true;
    } else {
      return static_cast<const Row&>(row).answer != nullptr;
    }
  }

  const void* kind_;
  bool (*answered_)(const MethodRow& row);
};

// One request method of the bridge.
struct Method : MethodRow {
  constexpr Method(std::string_view name, Reply (*answer)(const Call& call),
                   WhileFollowing following, ForOverlay overlay, DriverData driver_data,
                   Access access = {})
      : MethodRow(this, name, {Tier::data, following, overlay, driver_data, access}),
        answer(answer) {}

  Reply (*answer)(const Call& call);
};

// A name that an overlay page may ask for and no tier answers. Its policies are its whole answer:
// the overlay page hears that it is unavailable, a window that it is unknown.
struct UnavailableName : MethodRow {
  explicit constexpr UnavailableName(std::string_view name)
      : MethodRow(
            this, name,
            {Tier::none, WhileFollowing::local, ForOverlay::unavailable, DriverData::reads, {}}) {}
};

// One request method of a tier before the bridge, answered with what `Host` holds of that tier.
// None changes the driver's data: an engineer reaches that only through the bridge.
template <typename Host>
struct HostMethod : MethodRow {
  constexpr HostMethod(std::string_view name, Reply (*answer)(Host& host, const WindowCall& call),
                       Tier tier, WhileFollowing following, ForOverlay overlay, Access access = {})
      : MethodRow(this, name, {tier, following, overlay, DriverData::reads, access}),
        answer(answer) {}

  Reply (*answer)(Host& host, const WindowCall& call);
};

// The answer of `row` by `host` when it is one of `Host`'s rows; passes for any other row, and for
// none.
template <typename Host>
MethodOutcome answer_with(Host& host, const MethodRow* row, std::string_view window,
                          const json::Value& params) {
  const auto* const own = row ? row->as<HostMethod<Host>>() : nullptr;
  if (!own) {
    return pass;
  }
  return own->answer(host, {.window = window, .params = params, .policy = row->policy});
}

// The rows of one table, of whichever kind. Each tier's table ends the file of its answers.
class MethodGroup {
 public:
  template <typename Row>
  constexpr MethodGroup(std::span<const Row> rows)  // NOLINT(google-explicit-constructor)
      : rows_(rows.data()), size_(rows.size()), at_(&row_at<Row>) {}
  template <typename Row, size_t N>
  constexpr MethodGroup(const std::array<Row, N>& rows)  // NOLINT(google-explicit-constructor)
      : MethodGroup(std::span<const Row>(rows)) {}
  template <typename Row, size_t N>
  constexpr MethodGroup(const Row (&rows)[N])  // NOLINT(google-explicit-constructor)
      : MethodGroup(std::span<const Row>(rows)) {}

  size_t size() const { return size_; }
  const MethodRow& operator[](size_t i) const { return at_(rows_, i); }

 private:
  template <typename Row>
  static const MethodRow& row_at(const void* rows, size_t i) {
    return static_cast<const Row*>(rows)[i];
  }

  const void* rows_;
  size_t size_;
  const MethodRow& (*at_)(const void* rows, size_t i);
};

// The groups of "bridge/methods".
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
// The two that a page tells the shell of the events it received, "bridge/page_channel.h".
extern const MethodGroup page_channel_methods;
// Names that only an overlay page may ask for, and hears are unavailable.
extern const MethodGroup unavailable_methods;

// Every group of the bridge.
std::span<const MethodGroup* const> bridge_groups();

// Rows by name, each borrowed from its group, which lives as long as the program.
class MethodIndex {
 public:
  using Rows = std::unordered_map<std::string_view, const MethodRow*>;

  // Refuses a name in two rows, and a row without an answer, with an error that names it.
  static Result<MethodIndex> of(std::span<const MethodGroup* const> groups);
  // The same for the groups of several lists, which stops the program on an error: an index is
  // made once, at the start.
  static MethodIndex of_or_stop(std::initializer_list<std::span<const MethodGroup* const>> lists);

  // The row of that exact name, or null.
  const MethodRow* find(std::string_view name) const;
  std::optional<MethodPolicy> policy_of(std::string_view name) const;
  WhileFollowing while_following(std::string_view name) const;
  ForOverlay for_overlay(std::string_view name) const;
  // The tier that answers the method. A name of no row that begins like the names of the updater
  // or of the Discord bot is theirs still: they tell the page that they lack it.
  std::optional<Tier> tier_of(std::string_view name) const;

  size_t size() const { return rows_.size(); }
  Rows::const_iterator begin() const { return rows_.begin(); }
  Rows::const_iterator end() const { return rows_.end(); }

 private:
  Rows rows_;
};

// The bridge's own rows, indexed once.
const MethodIndex& bridge_methods();

}  // namespace corvane::bridge
