#pragma once

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/json/describe.h"
#include "engine/command.h"

// What an engineer may ask of the driver's engine. Which methods cross the link is in each
// method's row, "bridge/method_policy.h".
namespace corvane::remote {

namespace detail {

template <typename Command, typename... Commands>
consteval size_t index_of(std::type_identity<std::variant<Commands...>>) {
  static_assert((std::is_same_v<Command, Commands> + ...) == 1, "not one of the union's types");
  constexpr std::array same{std::is_same_v<Command, Commands>...};
  return std::ranges::find(same, true) - same.begin();
}

}  // namespace detail

// The tags by which those alternatives of a union travel. One that is gone or renamed, or that has
// no JSON form, fails the build.
template <json::Union U, typename... Alternatives>
consteval std::array<std::string_view, sizeof...(Alternatives)> union_tags() {
  constexpr auto& tags = json::union_description<U>.tags;
  static_assert(((detail::index_of<Alternatives>(std::type_identity<U>()) < tags.size()) && ...),
                "an alternative without a JSON form");
  return {tags[detail::index_of<Alternatives>(std::type_identity<U>())]...};
}

// The tags by which those commands travel. A command that is gone or renamed, or that only the
// program itself may send, fails the build.
template <typename... Commands>
consteval std::array<std::string_view, sizeof...(Commands)> command_tags() {
  return union_tags<engine::Command, Commands...>();
}

// The engine commands that an engineer may send to the driver's engine.
inline constexpr auto engineer_commands =
    command_tags<engine::RequestSnapshot, engine::SetReference, engine::SetStoredReference,
                 engine::SetSectors, engine::ResetSession, engine::StartRecording,
                 engine::StopRecording, engine::TrackRename, engine::TrackSetSectors,
                 engine::TrackDuplicate>();

template <size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view method) {
  return std::ranges::find(table, method) != table.end();
}

}  // namespace corvane::remote
