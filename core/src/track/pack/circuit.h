// A track pack made ready for matching and drawing, and the search for a driven line in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "track/geometry.h"
#include "track/outline.h"
#include "track/pack/edge_offsets.h"
#include "track/pack/format.h"

namespace corvane::track {

struct PackCircuit {
  std::string id;
  std::string name;
  std::string layout;
  // Through the centre points, and on a closed circuit back to the first.
  TrackLine line;
  // Each profile is empty or has one value for each centre point.
  Borders left;
  Borders right;
  std::vector<PackLabel> labels;
  bool reversed = false;  // Made by reversing another circuit.
  bool closed = false;
  bool surveyed = false;  // Both edges are known.

  Outline centre() const;
};

// Never changed once built, and shared between threads.
struct LoadedPack {
  std::string game;
  std::string built;
  std::vector<PackCircuit> circuits;  // Forward ones first, then the reverse layouts.

  // The first circuit with the id, or null.
  const PackCircuit* circuit(std::string_view id) const;
};

// None for a track without a usable centre line.
std::optional<PackCircuit> pack_circuit(const PackTrack& track);

LoadedPack build_loaded_pack(const TrackPack& pack);

// The mean distance in metres between the two, when `driven` follows the circuit in its direction.
std::optional<double> pack_circuit_score(const TrackLine& driven, const PackCircuit& circuit);

// The circuit that `driven` is a lap of, or null.
const PackCircuit* find_pack_circuit(const LoadedPack& pack, const TrackLine& driven);

}  // namespace corvane::track
