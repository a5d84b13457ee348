// Keeps the installed GT7 pack up to date with the circuit catalogue that the interface downloads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json/describe.h"
#include "track/pack/catalogue.h"
#include "track/pack/registry.h"

namespace corvane::track {

struct PackRefreshResult {
  size_t improved = 0;  // Circuits that were added or got their first survey.
  std::optional<PackSummary> info;
};
JSON_RECORD(PackRefreshResult, (improved, info))

// The bundle files of the index that hold a survey we lack or a newer one: sorted, each once.
std::vector<std::string> pack_needs(const Path& data_dir, const json::Value& index,
                                    const PackRegistry& registry = PackRegistry::shared());

// Builds a pack from the documents and merges it into the installed one. On failure the installed
// file is as it was.
Result<PackRefreshResult> refresh_pack(const Path& data_dir, const CatalogueDocuments& documents,
                                       std::string built,
                                       PackRegistry& registry = PackRegistry::shared());

}  // namespace corvane::track
