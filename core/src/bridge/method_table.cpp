#include <array>
#include <cstdlib>

#include "bridge/method.h"
#include "logging/log.h"

namespace corvane::bridge {
namespace {

constexpr logging::Target logger("corvane_core::bridge");

constexpr std::array groups{
    &methods_before_the_bridge,
    &information_methods,
    &document_methods,
    &engine_methods,
    &session_methods,
    &session_file_methods,
    &lap_methods,
    &lap_export_methods,
    &track_methods,
    &training_methods,
    &setup_methods,
    &ranking_methods,
    &reference_methods,
};

// Names that a tier claims as a whole, so that it answers even a name of its own that it lacks.
constexpr std::array<std::pair<std::string_view, Tier>, 2> families{{
    {"updater_", Tier::updater},
    {"discord_", Tier::discord},
}};

MethodIndex index_or_stop() {
  auto index = index_methods(groups);
  if (!index) {
    logger.error("{}", index.error());
    std::abort();
  }
  return std::move(*index);
}

}  // namespace

Result<MethodIndex> index_methods(std::span<const MethodGroup* const> of) {
  MethodIndex index;
  for (const MethodGroup* const group : of) {
    for (const Method& method : *group) {
      if (!index.emplace(method.name, &method).second) {
        return fail("two rows for the request method {}", method.name);
      }
    }
  }
  return index;
}

const MethodIndex& all_methods() {
  static const MethodIndex index = index_or_stop();
  return index;
}

const Method* find_method(std::string_view name) {
  const MethodIndex& index = all_methods();
  const auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

std::optional<MethodPolicy> policy_of(std::string_view method) {
  const Method* const found = find_method(method);
  return found ? std::optional(found->policy) : std::nullopt;
}

std::optional<Tier> tier_of(std::string_view method) {
  if (const Method* const found = find_method(method)) {
    return found->policy.tier;
  }
  for (const auto& [prefix, tier] : families) {
    if (method.starts_with(prefix)) {
      return tier;
    }
  }
  return std::nullopt;
}

}  // namespace corvane::bridge
