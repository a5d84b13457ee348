/*
 * Gathers the rows of the bridge's method tables into one index by name and answers policy
 * questions from it. Building stops at the first bad row, and of_or_stop turns that error into a
 * logged abort. The lookups all go through find and differ in what they give for an unknown name.
 */
#include <array>
#include <cstdlib>

#include "bridge/method.h"
#include "logging/log.h"

namespace corvane::bridge {
namespace {

constexpr logging::Target logger("corvane_core::bridge");

// Holds only addresses, which are constants even for tables defined elsewhere. Rows of a group not
// listed here are not found through bridge_methods.
constexpr std::array groups{
    &page_channel_methods, &unavailable_methods, &information_methods,  &document_methods,
    &engine_methods,       &session_methods,     &session_file_methods, &lap_methods,
    &lap_export_methods,   &track_methods,       &training_methods,     &setup_methods,
    &ranking_methods,      &reference_methods,
};

// Names that a tier claims as a whole, so that it answers even a name of its own that it lacks.
constexpr std::array<std::pair<std::string_view, Tier>, 2> families{{
    {"updater_", Tier::updater},
    {"discord_", Tier::discord},
}};

}  // namespace

std::span<const MethodGroup* const> bridge_groups() {
  return groups;
}

Result<MethodIndex> MethodIndex::of(std::span<const MethodGroup* const> groups) {
  MethodIndex index;
  for (const MethodGroup* const group : groups) {
    for (size_t i = 0; i < group->size(); ++i) {
      const MethodRow& row = (*group)[i];
      if (!row.answered()) {
        return fail("the request method {} has no answer", row.name);
      }
      // emplace keeps the earlier row and returns false for a repeated name, whether the two share
      // a group or not.
      if (!index.rows_.emplace(row.name, &row).second) {
        return fail("two rows for the request method {}", row.name);
      }
    }
  }
  return index;
}

MethodIndex MethodIndex::of_or_stop(
    std::initializer_list<std::span<const MethodGroup* const>> lists) {
  // Joined into one list first, so that a name repeated across lists is caught too. The list may
  // go afterwards, since the index points at rows.
  std::vector<const MethodGroup*> groups;
  for (const auto& list : lists) {
    groups.insert(groups.end(), list.begin(), list.end());
  }
  auto index = of(groups);
  if (!index) {
    logger.error("{}", index.error());
    std::abort();
  }
  return std::move(*index);
}

const MethodRow* MethodIndex::find(std::string_view name) const {
  const auto found = rows_.find(name);
  return found == rows_.end() ? nullptr : found->second;
}

std::optional<MethodPolicy> MethodIndex::policy_of(std::string_view name) const {
  const MethodRow* const found = find(name);
  return found ? std::optional(found->policy) : std::nullopt;
}

// An unknown name counts as local, so it is neither forwarded nor refused here.
WhileFollowing MethodIndex::while_following(std::string_view name) const {
  const MethodRow* const found = find(name);
  return found ? found->policy.following : WhileFollowing::local;
}

// An unknown name is denied, so an overlay page gets only what a row grants.
ForOverlay MethodIndex::for_overlay(std::string_view name) const {
  const MethodRow* const found = find(name);
  return found ? found->policy.overlay : ForOverlay::denied;
}

std::optional<Tier> MethodIndex::tier_of(std::string_view name) const {
  if (const MethodRow* const found = find(name)) {
    return found->policy.tier;
  }
  // Reached only without a row: "updater_x" then gives Tier::updater, "lap_x" nothing.
  for (const auto& [prefix, tier] : families) {
    if (name.starts_with(prefix)) {
      return tier;
    }
  }
  return std::nullopt;
}

const MethodIndex& bridge_methods() {
  // Built on the first call, which is where a bad table aborts.
  static const MethodIndex index = MethodIndex::of_or_stop({bridge_groups()});
  return index;
}

}  // namespace corvane::bridge
