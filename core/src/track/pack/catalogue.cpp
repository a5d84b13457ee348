/*
 * Reads the catalogue's three JSON documents into plain structures for the pack builder. The
 * readers tolerate bad data: a value of the wrong type becomes an empty list, an empty text or a
 * default, and an unusable point, edge or label is dropped while its neighbours are kept.
 * read_catalogue combines configurations, signatures and bundles, which are tied together by
 * official id and by bundle file name.
 */
#include "track/pack/catalogue.h"

#include <span>
#include <utility>

#include "base/text.h"

namespace corvane::track {
namespace {

// The span refers to the array inside the value, so the document must stay alive while it is
// walked. Anything but an array gives an empty span, and loops over it do nothing.
std::span<const json::Value> elements(const json::Value& value) {
  if (const json::Array* array = value.as_array()) {
    return *array;
  }
  return {};
}

std::string text_or_empty(const json::Value& value) {
  const std::string* text = value.as_string();
  return text != nullptr ? *text : "";
}

// A point that a pack could not hold would make the whole pack unreadable.
std::optional<Point> storable_point(const json::Value& x, const json::Value& z) {
  // A coordinate that is missing or not a number becomes no_value, which leaves one test to decide
  // on both coordinates together.
  const Point point{x.as_double().value_or(no_value), z.as_double().value_or(no_value)};
  return is_storable(point) ? std::optional(point) : std::nullopt;
}

std::optional<Point> position_of(const json::Value& object) {
  return storable_point(object["x"], object["z"]);
}

// A dropped point leaves no gap marker, so the points on either side of it become neighbours.
std::vector<Point> path_points(const json::Value& path) {
  std::vector<Point> points;
  for (const json::Value& pair : elements(path)) {
    if (const auto point = storable_point(pair[0], pair[1])) {
      points.push_back(*point);
    }
  }
  return points;
}

void read_signature(const json::Value& signature, Catalogue& catalogue) {
  const std::string id = text_or_empty(signature["official_id"]);
  // A path that is too short is not recorded, so the builder sees no path at all for that id. A
  // later signature with the same id replaces the earlier path.
  if (std::vector<Point> path = path_points(signature["path"]); path.size() >= min_circuit_points) {
    catalogue.paths[id] = std::move(path);
  }
  if (const json::Value& reverse = signature["reverse"]; reverse.as_object() != nullptr) {
    // Keyed by the reverse layout's id with the forward id as the value, the direction in which
    // the builder looks it up. The pair is kept even if the path was refused.
    catalogue.reverse_pairs[text_or_empty(reverse["official_id"])] = id;
  }
}

// Three of the catalogue's kinds count as the road edge. An unknown kind gives nothing, and
// read_edge then drops the sample.
std::optional<BorderKind> border_kind(std::string_view kind) {
  if (kind == "edge" || kind == "auto" || kind == "straddle") {
    return BorderKind::edge;
  }
  if (kind == "runoff") {
    return BorderKind::runoff;
  }
  return kind == "wall" ? std::optional(BorderKind::wall) : std::nullopt;
}

std::optional<EdgeSample> read_edge(const json::Value& edge) {
  const auto position = position_of(edge);
  const auto kind = border_kind(text_or_empty(edge["kind"]));
  const std::string side = text_or_empty(edge["side"]);
  if (!position || !kind || (side != "L" && side != "R")) {
    return std::nullopt;
  }
  return EdgeSample{
      .position = *position,
      .heading = {edge["hx"].as_double().value_or(0), edge["hz"].as_double().value_or(0)},
      .kind = *kind,
      .side = side == "L" ? Side::left : Side::right};
}

std::vector<PackLabel> read_labels(const json::Value& bundle) {
  std::vector<PackLabel> labels;
  // Puts a label midway between two places: a section from (0, 0) to (10, 20) is labelled at (5,
  // 10). A place without a name, or with either position unusable, gets none.
  const auto label_between = [&](const json::Value& place, std::string_view from,
                                 std::string_view to) {
    // Copied into a string at once, because the trimmed view refers to a temporary that is gone
    // after this statement.
    const std::string name(trim(text_or_empty(place["name"])));
    const auto start = position_of(place[from]);
    const auto end = position_of(place[to]);
    if (!name.empty() && start && end) {
      const StoredPoint middle = round_point((*start + *end) * 0.5);
      labels.push_back({name, middle.x, middle.z});
    }
  };
  for (const json::Value& corner : elements(bundle["corners"])) {
    // With the apex as both ends, the midpoint is the apex itself.
    label_between(corner, "apex", "apex");
  }
  for (const json::Value& section : elements(bundle["sections"])) {
    label_between(section, "start", "end");
  }
  return labels;
}

PackBundle read_bundle(const json::Value& document) {
  PackBundle bundle{.updated_at = text_or_empty(document["meta"]["updated_at"]),
                    .labels = read_labels(document)};
  for (const json::Value& edge : elements(document["edges"])) {
    if (const auto sample = read_edge(edge)) {
      bundle.edges.push_back(*sample);
    }
  }
  return bundle;
}

}  // namespace

Catalogue read_catalogue(const CatalogueDocuments& documents) {
  Catalogue catalogue{.configurations = read_configurations(documents.index)};
  for (const json::Value& signature : elements(documents.signatures["signatures"])) {
    read_signature(signature, catalogue);
  }
  if (const json::Object* bundles = documents.bundles.as_object()) {
    for (const auto& [file, document] : *bundles) {
      if (is_bundle_path(file)) {
        // Stored under the file name as written, since the builder finds a bundle by comparing it
        // with the configuration's bundle_file.
        catalogue.bundles[file] = read_bundle(document);
      }
    }
  }
  return catalogue;
}

std::vector<PackConfiguration> read_configurations(const json::Value& index) {
  std::vector<PackConfiguration> configurations;
  for (const json::Value& entry : elements(index["configurations"])) {
    if (entry.as_object() == nullptr) {
      continue;
    }
    const std::string* id = entry["official_id"].as_string();
    // A missing id stays distinct from an empty one: the builder skips configurations without an
    // id, but still reads their names when pairing layouts.
    configurations.push_back({.official_id = id != nullptr ? std::optional(*id) : std::nullopt,
                              .official_name = text_or_empty(entry["official_name"]),
                              .layout = text_or_empty(entry["layout"]),
                              .reverse = entry["reverse"].as_bool().value_or(false),
                              .bundle_file = text_or_empty(entry["bundle"]["file"]),
                              .bundle_updated_at = text_or_empty(entry["bundle"]["updated_at"])});
  }
  return configurations;
}

// Accepts "tracks/a.json" but refuses "tracks/../a.json". The test for two dots is plain text
// search, so a name such as "tracks/a..b.json" is refused too.
bool is_bundle_path(std::string_view file) {
  return file.starts_with("tracks/") && file.find("..") == std::string_view::npos;
}

}  // namespace corvane::track
