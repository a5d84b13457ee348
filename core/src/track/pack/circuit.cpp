#include "track/pack/circuit.h"

#include <algorithm>
#include <utility>

namespace corvane::track {
namespace {

constexpr double min_driven_length_m = 200;
constexpr double length_tolerance = 0.1;
constexpr double bounds_margin_m = 60;
constexpr size_t mismatch_stations = 150;
constexpr double max_mismatch_m = 15;
constexpr size_t direction_stations = 80;

TrackLine line_around(Outline centre) {
  if (centre.closed) {
    centre.points.push_back(centre.points.front());
  }
  return line_from_points(std::move(centre.points));
}

Profile edge_profile(const PackTrack& track, const std::vector<float>& offsets) {
  return track.is_surveyed() ? Profile(offsets.begin(), offsets.end()) : Profile{};
}

Profile outer_profile(const PackTrack& track, const std::vector<float>& offsets) {
  if (offsets.size() != track.center.size()) {
    return {};
  }
  Profile profile(offsets.begin(), offsets.end());
  std::ranges::replace(profile, 0.0, no_value);
  return profile;
}

// The same borders for a driver who comes the other way.
Borders turned_around(Borders borders) {
  for (Profile* profile : {&borders.edge, &borders.runoff, &borders.wall}) {
    std::ranges::reverse(*profile);
    for (double& offset_m : *profile) {
      offset_m = -offset_m;
    }
  }
  return borders;
}

PackCircuit reverse_circuit(const PackTrack& track, const PackCircuit& forward) {
  Outline centre = forward.centre();
  std::ranges::reverse(centre.points);
  return {.id = track.id,
          .name = track.name,
          .layout = track.layout,
          .line = line_around(std::move(centre)),
          .left = turned_around(forward.right),
          .right = turned_around(forward.left),
          .labels = forward.labels,
          .reversed = true,
          .closed = forward.closed,
          .surveyed = forward.surveyed};
}

bool has_size_of(const TrackLine& circuit, const TrackLine& driven) {
  return std::abs((driven.length() - circuit.length()) / circuit.length()) <= length_tolerance &&
         driven.bounds.min.x >= circuit.bounds.min.x - bounds_margin_m &&
         driven.bounds.min.z >= circuit.bounds.min.z - bounds_margin_m &&
         driven.bounds.max.x <= circuit.bounds.max.x + bounds_margin_m &&
         driven.bounds.max.z <= circuit.bounds.max.z + bounds_margin_m;
}

bool runs_in_direction_of(const PackCircuit& circuit, const TrackLine& driven) {
  int forward = 0;
  int backward = 0;
  std::optional<double> previous_m;
  for (const Point station : line_stations(driven, direction_stations)) {
    const auto projection = project_onto_line(circuit.line, station);
    if (!projection) {
      continue;
    }
    double step_m = projection->along - previous_m.value_or(projection->along);
    if (circuit.closed) {
      // A step across the start of the loop is the short way round.
      step_m = std::remainder(step_m, circuit.line.length());
    }
    forward += step_m > 0 ? 1 : 0;
    backward += step_m < 0 ? 1 : 0;
    previous_m = projection->along;
  }
  return forward > 2 * backward;
}

}  // namespace

Outline PackCircuit::centre() const {
  Outline outline{line.points, closed};
  if (closed) {
    outline.points.pop_back();
  }
  return outline;
}

const PackCircuit* LoadedPack::circuit(std::string_view id) const {
  const auto found = std::ranges::find(circuits, id, &PackCircuit::id);
  return found == circuits.end() ? nullptr : &*found;
}

std::optional<PackCircuit> pack_circuit(const PackTrack& track) {
  std::vector<Point> centre = widen_points(track.center);
  // A number too large for a float reads as infinite, and no line can be drawn through it.
  if (centre.size() < min_circuit_points ||
      !std::ranges::all_of(centre, [](Point point) { return is_finite(point); })) {
    return std::nullopt;
  }
  return PackCircuit{.id = track.id,
                     .name = track.name,
                     .layout = track.layout,
                     .line = line_around({std::move(centre), track.closed}),
                     .left = {.edge = edge_profile(track, track.left),
                              .runoff = outer_profile(track, track.runoff_left),
                              .wall = outer_profile(track, track.wall_left)},
                     .right = {.edge = edge_profile(track, track.right),
                               .runoff = outer_profile(track, track.runoff_right),
                               .wall = outer_profile(track, track.wall_right)},
                     .labels = track.labels,
                     .reversed = false,
                     .closed = track.closed,
                     .surveyed = track.is_surveyed()};
}

LoadedPack build_loaded_pack(const TrackPack& pack) {
  LoadedPack loaded{.game = pack.game, .built = pack.built};
  for (const PackTrack& track : pack.tracks) {
    if (auto circuit = pack_circuit(track)) {
      loaded.circuits.push_back(std::move(*circuit));
    }
  }
  for (const PackTrack& track : pack.tracks) {
    if (const PackCircuit* forward =
            track.reverse_of ? loaded.circuit(*track.reverse_of) : nullptr) {
      loaded.circuits.push_back(reverse_circuit(track, *forward));
    }
  }
  return loaded;
}

std::optional<double> pack_circuit_score(const TrackLine& driven, const PackCircuit& circuit) {
  const double mismatch_m = line_mismatch(circuit.line, driven, mismatch_stations);
  if (mismatch_m < max_mismatch_m && runs_in_direction_of(circuit, driven)) {
    return mismatch_m;
  }
  return std::nullopt;
}

const PackCircuit* find_pack_circuit(const LoadedPack& pack, const TrackLine& driven) {
  if (driven.length() < min_driven_length_m || driven.points.size() < min_circuit_points) {
    return nullptr;
  }
  const PackCircuit* best = nullptr;
  double best_m = infinity;
  for (const PackCircuit& circuit : pack.circuits) {
    if (!has_size_of(circuit.line, driven)) {
      continue;
    }
    if (const auto score_m = pack_circuit_score(driven, circuit); score_m && *score_m < best_m) {
      best = &circuit;
      best_m = *score_m;
    }
  }
  return best;
}

}  // namespace corvane::track
