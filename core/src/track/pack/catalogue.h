// The public catalogue of GT7 circuits that the pack is built from: an index of configurations, a
// document of signatures with a coarse path for each, and a bundle for each surveyed one. Reading
// never fails: a member of the wrong kind counts as absent, and an unusable element is skipped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "track/pack/edge_offsets.h"
#include "track/pack/format.h"

namespace corvane::track {

inline constexpr std::string_view catalogue_game = "gt7";

// A configuration's track in the pack has this id followed by the official one.
inline constexpr std::string_view pack_id_prefix = "gt7:";

inline std::string pack_track_id(std::string_view official_id) {
  return std::string(pack_id_prefix).append(official_id);
}

// One layout of a circuit, in one direction.
struct PackConfiguration {
  std::optional<std::string> official_id;
  std::string official_name;
  std::string layout;
  bool reverse = false;
  std::string bundle_file;  // Empty without a survey.
  std::string bundle_updated_at;
};

struct PackBundle {
  std::string updated_at;
  std::vector<EdgeSample> edges;
  std::vector<PackLabel> labels;  // The named corners, then the named sections.
};

// By official id.
using PathsById = std::map<std::string, std::vector<Point>>;

// From the official id of a reverse layout to that of the layout it drives backwards.
using ReversePairs = std::map<std::string, std::string>;

struct Catalogue {
  std::vector<PackConfiguration> configurations;
  PathsById paths;
  ReversePairs reverse_pairs;
  std::map<std::string, PackBundle> bundles;  // By file.
};

// The documents as they were downloaded.
struct CatalogueDocuments {
  const json::Value& index;
  const json::Value& signatures;
  // An object from file to document. Members that fail is_bundle_path() are left out.
  const json::Value& bundles;
};

Catalogue read_catalogue(const CatalogueDocuments& documents);

std::vector<PackConfiguration> read_configurations(const json::Value& index);

// Whether a path stays inside the catalogue's folder of bundles.
bool is_bundle_path(std::string_view file);

}  // namespace corvane::track
