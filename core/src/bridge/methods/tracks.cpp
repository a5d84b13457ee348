/*
 * Answers requests about circuits: a single track record, the map that fits a driven line, the
 * catalogue of installed layouts, and the state and refresh of the game and world packs. Nothing
 * here touches the session store; the handlers work from `call.data_dir`, loading libraries and
 * packs anew for each request. `track_map` joins the parts: it makes a line from the page's
 * points, attaches each candidate game's pack to that game's library, and returns the first map
 * that can be built. The refresh methods take their documents from the request's parameters.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "appdata/layout.h"
#include "bridge/method.h"
#include "bridge/track_catalog.h"
#include "track/library.h"
#include "track/map.h"
#include "track/pack/circuit.h"
#include "track/pack/refresh.h"
#include "track/pack/registry.h"
#include "track/world/pack.h"

namespace corvane::bridge {
namespace {

constexpr size_t max_path_points = 5000;

// From [[x, z], ...], skipping whatever is not such a point.
track::TrackLine driven_line(const json::Value& path) {
  // The limit applies to the entries looked at, not to the points kept: of 6,000 entries whose
  // first 10 are malformed, 4,990 points remain. A path that is not an array gives a line made
  // from no points.
  const size_t count = path.as_array() ? std::min(path.as_array()->size(), max_path_points) : 0;
  std::vector<track::Point> points;
  for (size_t i = 0; i < count; ++i) {
    const std::optional<double> x = path[i][0].as_double();
    const std::optional<double> z = path[i][1].as_double();
    if (x && z && std::isfinite(*x) && std::isfinite(*z)) {
      points.push_back({*x, *z});
    }
  }
  return track::line_from_points(std::move(points));
}

// Looking must not leave a track folder behind for every game that was never driven.
track::TrackLibrary library_of(games::GameId game, const Path& data_dir) {
  const Path folder = appdata::tracks_dir(data_dir, game);
  return is_folder(folder) ? track::load_library(folder) : track::TrackLibrary{};
}

// The members that are texts, in the order of their keys.
std::vector<track::CircuitFile> circuit_files(const json::Value& files) {
  // Going through a map puts the circuits in key order, whatever order the request had. It holds
  // views and pointers into `files`, which must stay unchanged until the second loop is done. A
  // member that is not a text is stored as a null pointer and dropped there; if a key occurs
  // twice, its last member decides.
  std::map<std::string_view, const std::string*> texts;
  if (const json::Object* const members = files.as_object()) {
    for (const json::Member& member : *members) {
      texts[member.name] = member.value.as_string();
    }
  }
  std::vector<track::CircuitFile> circuits;
  for (const auto& [key, text] : texts) {
    if (text) {
      circuits.push_back({key, *text});
    }
  }
  return circuits;
}

Reply track_json(const Call& call) {
  const track::TrackLibrary library = library_of(call.game, call.data_dir);
  // The record is a pointer obtained from `library`, so the library has to stay in a local
  // variable until the record is serialized.
  const auto* const record = track::find_library_track(library, string_param(call.params, "id"));
  if (!record) {
    return fail("track not found");
  }
  return reply(track::serialize_track_record(*record));
}

Reply track_map(const Call& call) {
  const track::TrackLine line = driven_line(call.params["path"]);
  const auto world = track::load_world_pack(call.data_dir);
  // Without a "game" member every game is tried in the order of `all_games`, and the first that
  // yields a map wins. With one, the loop skips all games but `call.game`.
  const bool any_game = call.params.find("game") == nullptr;
  for (const games::GameId game : games::all_games) {
    if (!any_game && game != call.game) {
      continue;
    }
    const std::string_view game_key = json::name_of(game);
    auto pack = track::load_game_pack(game_key, call.data_dir);
    // A game never driven and without a pack has no track for the world circuits to be placed on.
    if (!pack && !is_folder(appdata::tracks_dir(call.data_dir, game))) {
      continue;
    }
    // The pack is moved away here, so the test for a missing pack has to stay above. The library
    // may be empty when a game has a pack but no folder yet.
    const track::TrackLibrary library =
        track::attach_pack_to_library(library_of(game, call.data_dir), std::move(pack));
    if (auto map = track::build_track_map(library, line, world.get())) {
      // The page draws the coordinates that the map holds, each its 32-bit value exactly.
      json::Writer writer;
      writer.widen_floats();
      writer.value(track::map_for_game(std::move(*map), game_key));
      return json::Raw{writer.take()};
    }
  }
  // A line that fits no track is an ordinary outcome, so the page gets null and not an error.
  return null_reply();
}

Reply track_catalog(const Call& call) {
  // A pack that is not installed leaves its list empty, so the reply always has both lists.
  // Layouts come from the pack of `call.game`, circuits from the world pack that all games share.
  TrackCatalog catalog;
  if (const auto pack = track::load_game_pack(json::name_of(call.game), call.data_dir)) {
    for (const track::PackCircuit& circuit : pack->circuits) {
      catalog.layouts.push_back({.id = circuit.id,
                                 .name = circuit.name,
                                 .layout = circuit.layout,
                                 .reverse = circuit.reversed,
                                 .surveyed = circuit.surveyed,
                                 .length_m = std::round(circuit.line.length())});
    }
  }
  if (const auto world = track::load_world_pack(call.data_dir)) {
    for (const track::WorldTrack& circuit : world->tracks) {
      catalog.circuits.push_back({circuit.id, circuit.name});
    }
  }
  return reply(catalog);
}

Reply track_pack_info(const Call& call) {
  return reply(track::pack_info(json::name_of(call.game), call.data_dir));
}

Reply track_pack_needs(const Call& call) {
  return reply(track::pack_needs(call.data_dir, call.params["index"]));
}

Reply track_pack_refresh(const Call& call) {
  const track::CatalogueDocuments documents{call.params["index"], call.params["signatures"],
                                            call.params["bundles"]};
  return reply(track::refresh_pack(call.data_dir, documents, string_param(call.params, "built")));
}

Reply track_world_info(const Call& call) {
  const auto world = track::load_world_pack(call.data_dir);
  if (!world) {
    // Null means that no world pack could be loaded, which the page can tell from a loaded pack
    // with 0 circuits.
    return null_reply();
  }
  return reply(WorldSummary{.built = world->built, .circuits = world->tracks.size()});
}

Reply track_world_refresh(const Call& call) {
  const size_t installed = TRY(track::refresh_world_pack(
      call.data_dir, circuit_files(call.params["files"]), string_param(call.params, "built")));
  return json::object("circuits", installed);
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

// `track_map` is the one row with `read` in the overlay column. The catalogue and pack methods are
// `local`, while the track record and the map are `forwarded`.
constexpr auto methods = std::to_array<Method>({
    {"track_json", track_json, forwarded, denied, reads},
    {"track_map", track_map, forwarded, read, reads},
    {"track_catalog", track_catalog, local, denied, reads},
    {"track_pack_info", track_pack_info, local, denied, reads},
    {"track_pack_needs", track_pack_needs, local, denied, reads},
    {"track_pack_refresh", track_pack_refresh, local, denied, reads},
    {"track_world_info", track_world_info, local, denied, reads},
    {"track_world_refresh", track_world_refresh, local, denied, reads},
});

}  // namespace

constinit const MethodGroup track_methods = methods;

}  // namespace corvane::bridge
