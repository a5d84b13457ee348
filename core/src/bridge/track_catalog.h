#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/json/describe.h"

// What the tracks page is told of the installed circuits; the page's copy of these records is
// generated.
namespace corvane::bridge {

// A layout of the game's pack.
struct CatalogLayout {
  std::string id;
  std::string name;
  std::string layout;
  bool reverse = false;
  bool surveyed = false;
  double length_m = 0;
};
JSON_RECORD(CatalogLayout, (id, name, layout, reverse, surveyed, length_m))

// A circuit of the world pack, which any game's laps may be placed on.
struct CatalogCircuit {
  std::string id;
  std::string name;
};
JSON_RECORD(CatalogCircuit, (id, name))

struct TrackCatalog {
  std::vector<CatalogLayout> layouts;
  std::vector<CatalogCircuit> circuits;
};
JSON_RECORD(TrackCatalog, (layouts, circuits))

struct WorldSummary {
  std::string built;
  size_t circuits = 0;
};
JSON_RECORD(WorldSummary, (built, circuits))

}  // namespace corvane::bridge
