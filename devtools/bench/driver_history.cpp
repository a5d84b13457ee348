/*
 * Builds the list of games with their cars and tracks, draws a start time for each session, and
 * then turns the start times, oldest first, into `sessions` rows inside one write transaction. A
 * single `Draw` is passed by reference through every step that makes a choice, so the order of the
 * calls is part of the result: a draw added, removed or moved changes what is drawn after it.
 * `session_at` picks between an unidentified, an imported and an own session, and the latter two
 * share `driven`, which chooses the car, the track and the context. The game list is complete
 * before the first session is drawn and is only read from then on, as sessions are built through
 * references and indices into it.
 */
#include "driver_history.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/testing/results.h"
#include "base/text.h"
#include "cars/cars.h"
#include "games/catalog.h"
#include "games/context.h"
#include "games/f1/names.h"
#include "storage/sessions.h"
#include "storage/sqlite/transaction.h"

namespace corvane::bench {
namespace {

using games::GameId;
using games::SessionType;
using testing::must;

constexpr int64_t day_ms = 86'400'000;
// 1460 days, or 126,144,000,000 ms, with no leap day counted. That does not fit in 32 bits, so the
// arithmetic relies on `day_ms` being 64-bit.
constexpr int64_t history_span_ms = 4 * 365 * day_ms;
constexpr int64_t lap_ms = 110'000;
// Every identified session lasts this many laps of `lap_ms`: 20 * 110,000 ms is 2,200,000 ms, or
// 36 min 40 s.
constexpr int laps_driven = 20;

// A fixed sequence, so that every seeding draws the same history.
class Draw {
 public:
  // The top 53 bits of an output, as many as a double holds exactly, scaled by 2^-53 into the
  // range from 0 up to but not including 1. The C++ standard fixes the engine's output but not
  // that of its distributions, which may differ between standard libraries, so the choices here
  // are computed from the raw output.
  double fraction() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  // As `fraction` never reaches 1, a probability of 1 always holds and one of 0 never does. One
  // output is taken either way.
  bool chance(double probability) { return fraction() < probability; }

  // One of `count` choices ranked by how often they are taken: the second half as often as the
  // first, the third a third as often, and so on.
  size_t ranked(size_t count) {
    // The sum of the weights 1, 1/2, 1/3 and so on, which scales the draw to their total. For four
    // choices it is about 2.083, which gives them 48, 24, 16 and 12 percent.
    double harmonic = 0;
    for (size_t rank = 1; rank <= count; ++rank) {
      harmonic += 1.0 / static_cast<double>(rank);
    }
    // Walks down the weights until the draw is used up. With four choices, a fraction of 0.6 gives
    // 1.25; taking 1 leaves 0.25, taking 1/2 goes below zero at rank 2, and index 1 is returned.
    double left = fraction() * harmonic;
    for (size_t rank = 1; rank < count; ++rank) {
      left -= 1.0 / static_cast<double>(rank);
      if (left < 0) {
        return rank - 1;
      }
    }
    // The last choice takes whatever is left, so a rounding error in the sum cannot lead past the
    // end. `count` must be at least 1, because 0 would wrap around to the largest `size_t`.
    return count - 1;
  }

  // The weights are shares of 1 and are not normalised here, so each list has to add up to 1. With
  // 0.5, 0.2 and 0.3, a fraction of 0.6 leaves 0.1 after the first and falls below zero at the
  // second. The reference returned points into `choices`, which must outlive it.
  template <typename T>
  const T& weighted(const std::vector<std::pair<T, double>>& choices) {
    double left = fraction();
    for (const auto& [choice, weight] : choices) {
      left -= weight;
      if (left < 0) {
        return choice;
      }
    }
    // Decimal weights may add up to slightly less than 1 in floating point; a draw in that gap
    // goes to the last choice. The list must not be empty.
    return choices.back().first;
  }

  // Every choice is about equally likely, as the remainder's bias is negligible for lists this
  // short. An empty list would divide by zero.
  template <typename T>
  const T& any(const std::vector<T>& choices) {
    return choices[engine_() % choices.size()];
  }

  // In the form of the program's session, lap and track ids.
  std::string uuid() {
    // Sets the bits that mark a random UUID, version 4: the third group starts with 4, and the
    // fourth with 8, 9, a or b. The two halves are drawn in separate statements because the order
    // in which function arguments are evaluated is not fixed, and swapped halves would give
    // another id.
    const uint64_t high = (engine_() & ~0xF000ULL) | 0x4000;
    const uint64_t low = (engine_() & ~(3ULL << 62)) | (2ULL << 62);
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF,
                       high & 0xFFFF, low >> 48, low & 0xFFFF'FFFF'FFFF);
  }

  // Keeps the low 32 bits, yet uses up a whole engine output like the other draws.
  uint32_t number() { return static_cast<uint32_t>(engine_()); }

 private:
  // The seed is fixed, so each new `Draw` starts the same sequence again. Two of them in one
  // seeding would repeat each other's choices and ids.
  std::mt19937_64 engine_{20'261'230};
};

// `id` is what the game identifies the car or track by, where that is not its shown name; for a
// GT7 track it is the key of the driver's track library.
struct Car {
  // Set for GT7 cars only; the other games' cars keep 0 and are told apart by `id` or `name`.
  int32_t code = 0;
  std::string id;
  std::string name;
  std::string vehicle_class;         // Letters and digits only, as they stand in its key.
  // Indices into `Game::tracks`, filled by `choose_usual_tracks`. Reordering or removing tracks
  // after that would make them point at the wrong ones.
  std::vector<size_t> usual_tracks;  // Of its game, most driven first.
};

struct Track {
  std::string id;
  std::string name;
};

struct Game {
  GameId id;
  std::vector<Car> cars;      // Most driven first.
  std::vector<Track> tracks;  // Most driven first.
  // Shares for `Draw::weighted`, which must add up to 1. A game that reports no type has `unknown`
  // as its single entry.
  std::vector<std::pair<SessionType, double>> session_types;
};

// Leaves `id` empty, which makes `telemetry_context` identify the car by its name.
std::vector<Car> named_cars(
    std::initializer_list<std::pair<std::string_view, std::string_view>> names_and_classes) {
  std::vector<Car> cars;
  for (const auto& [name, vehicle_class] : names_and_classes) {
    cars.push_back({.name = std::string(name), .vehicle_class = std::string(vehicle_class)});
  }
  return cars;
}

std::vector<Track> named_tracks(std::initializer_list<std::string_view> names) {
  std::vector<Track> tracks;
  for (const std::string_view name : names) {
    tracks.push_back({.name = std::string(name)});
  }
  return tracks;
}

// The cars of the build's table, sixty of them spread over it; stand-ins without one.
std::vector<Car> gt7_cars(Draw& draw) {
  constexpr int highest_code = 5000;
  constexpr size_t driven = 60;
  std::vector<int32_t> codes;
  for (int32_t code = 1; code <= highest_code; ++code) {
    // Tries each code in turn, which leaves `codes` in ascending order and without gaps in the
    // table counting as cars.
    if (cars::lookup(code)) {
      codes.push_back(code);
    }
  }
  std::vector<Car> cars;
  const std::array categories{"GR3", "GR3", "GR4", "GRN", "GRB", "GR1", "GR2", "GRX"};
  for (size_t index = 0; index < driven; ++index) {
    // Even steps through the known codes: with 600 of them, indices 0, 10, 20 and so on up to 590.
    // With fewer than sixty some codes repeat, and with none the codes run from 1000 to 1059.
    const int32_t code =
        codes.empty() ? static_cast<int32_t>(1000 + index) : codes[index * codes.size() / driven];
    // One draw for each of the sixty cars, whatever the table holds, so that builds with different
    // car tables still agree on everything drawn later. GR3 stands twice among the eight
    // categories and so comes up a quarter of the time.
    cars.push_back({.code = code,
                    .name = cars::car_name(code),
                    .vehicle_class = categories[draw.number() % categories.size()]});
  }
  return cars;
}

// Tracks learned by driving: most are linked to a circuit of the built-in pack, the rest keep
// their own id.
std::vector<Track> gt7_tracks(Draw& draw) {
  std::vector<Track> tracks = named_tracks({"Suzuka Circuit",
                                            "Spa-Francorchamps",
                                            "Nurburgring GP",
                                            "Autodromo Nazionale Monza",
                                            "Interlagos",
                                            "Brands Hatch",
                                            "Mount Panorama",
                                            "Laguna Seca",
                                            "Fuji Speedway",
                                            "Le Mans 24h",
                                            "Red Bull Ring",
                                            "Watkins Glen",
                                            "Nordschleife",
                                            "Barcelona-Catalunya",
                                            "Road Atlanta",
                                            "Daytona Road Course",
                                            "Tsukuba",
                                            "Goodwood",
                                            "Suzuka East",
                                            "Monza No Chicane",
                                            "Le Mans No Chicane",
                                            "Daytona Oval",
                                            "Spa 24h",
                                            "Nurburgring 24h",
                                            "Watkins Glen Short",
                                            "Red Bull Ring Short",
                                            "Autopolis",
                                            "Motegi",
                                            "Yas Marina",
                                            "Grand Valley",
                                            "My Sunday track",
                                            "Night practice",
                                            "Lake course",
                                            "Test loop"});
  for (Track& track : tracks) {
    // The linked form is `gt7:` and six hex digits, zero-padded, from the low 24 bits of a draw. A
    // linked track uses two engine outputs and an unlinked one three, so changing the share also
    // shifts what is drawn afterwards.
    track.id =
        draw.chance(0.75) ? fmt::format("gt7:{:06x}", draw.number() & 0xFF'FFFF) : draw.uuid();
  }
  return tracks;
}

std::vector<Car> f1_cars() {
  std::vector<Car> cars;
  // The order is the ranking, not the numbering: team 8 is the most driven. These cars have
  // neither `id` nor `vehicle_class`, so their contexts are keyed by name and get no class.
  for (const int team : {8, 1, 2, 0, 3, 4, 5, 6, 7, 9, 193, 186, 187, 185, 41}) {
    cars.push_back({.name = std::string(games::f1::team_name(team))});
  }
  return cars;
}

std::vector<Track> f1_tracks() {
  std::vector<Track> tracks;
  // Ranked like the teams. The number itself, written as text such as "13", is the track's `id`,
  // and the name is only what is shown.
  for (const int track : {13, 10, 11, 7,  16, 5,  17, 26, 27, 0,  6, 9, 4,
                          15, 3,  20, 29, 30, 12, 14, 19, 31, 32, 2, 39}) {
    tracks.push_back(
        {.id = std::to_string(track), .name = std::string(games::f1::track_name(track))});
  }
  return tracks;
}

std::vector<Track> ams2_tracks(
    std::initializer_list<std::pair<std::string_view, std::string_view>> locations_and_variations) {
  std::vector<Track> tracks;
  for (const auto& [location, variation] : locations_and_variations) {
    // The same pair in two forms: "Interlagos/GP" identifies the track and "Interlagos - GP" is
    // shown.
    tracks.push_back({.id = fmt::format("{}/{}", location, variation),
                      .name = fmt::format("{} - {}", location, variation)});
  }
  return tracks;
}

// A car's and a track's folder are both their id and their name; a track's layout follows it.
std::vector<Car> ac_cars(std::initializer_list<std::string_view> folders) {
  std::vector<Car> cars;
  for (const std::string_view folder : folders) {
    cars.push_back({.id = std::string(folder), .name = std::string(folder)});
  }
  return cars;
}

std::vector<Track> ac_tracks(std::initializer_list<std::string_view> folders_and_layouts) {
  std::vector<Track> tracks;
  for (const std::string_view id : folders_and_layouts) {
    // "ks_brands_hatch/gp" gets the name "ks_brands_hatch". Without a slash `find` returns `npos`
    // and `substr` keeps the whole folder, as for "spa". Two layouts of one folder therefore share
    // a name and differ only in `id`.
    tracks.push_back({.id = std::string(id), .name = std::string(id.substr(0, id.find('/')))});
  }
  return tracks;
}

void choose_usual_tracks(Draw& draw, Game& game) {
  constexpr size_t usual_tracks = 4;
  for (Car& car : game.cars) {
    // Draws again on a duplicate until there are four different tracks, so a game with fewer than
    // four would never leave this loop. The order drawn is kept, since `track_for` ranks the first
    // highest.
    while (car.usual_tracks.size() < usual_tracks) {
      const size_t track = draw.ranked(game.tracks.size());
      if (std::ranges::find(car.usual_tracks, track) == car.usual_tracks.end()) {
        car.usual_tracks.push_back(track);
      }
    }
  }
}

std::vector<Game> driven_games(Draw& draw) {
  using enum SessionType;
  // Inside braces the initialisers are evaluated from left to right, so the GT7 cars are sure to
  // be drawn before the GT7 tracks. The order of the games sets the order of the draws below, but
  // not how often each is driven; that comes from `own_games` and `imported_games`.
  std::vector<Game> games{
      {GameId::gt7, gt7_cars(draw), gt7_tracks(draw), {{unknown, 1}}},
      {GameId::acc,
       named_cars({{"Ferrari 296 GT3", "GT3"},
                   {"Porsche 992 GT3 R", "GT3"},
                   {"BMW M4 GT3", "GT3"},
                   {"McLaren 720S GT3 Evo", "GT3"},
                   {"Mercedes-AMG GT3 2020", "GT3"},
                   {"Lamborghini Huracan GT3 EVO2", "GT3"},
                   {"Audi R8 LMS GT3 evo II", "GT3"},
                   {"Aston Martin V8 Vantage GT3", "GT3"},
                   {"Ford Mustang GT3", "GT3"},
                   {"Honda NSX GT3 Evo", "GT3"},
                   {"Porsche 718 Cayman GT4 Clubsport", "GT4"},
                   {"BMW M4 GT4", "GT4"},
                   {"Alpine A110 GT4", "GT4"},
                   {"Ferrari 488 GT3 Evo", "GT3"},
                   {"Porsche 991II GT3 R", "GT3"},
                   {"Bentley Continental GT3 2018", "GT3"},
                   {"Nissan GT-R Nismo GT3 2018", "GT3"},
                   {"Lexus RC F GT3", "GT3"},
                   {"Porsche 992 GT3 Cup", "GTC"},
                   {"Lamborghini Huracan ST EVO2", "GTC"},
                   {"Ferrari 488 Challenge Evo", "GTC"},
                   {"BMW M2 CS Racing", "TCX"},
                   {"Mercedes-AMG GT4", "GT4"},
                   {"Emil Frey Jaguar G3", "GT3"}}),
       named_tracks({"Spa",          "Monza",        "Nurburgring",   "Suzuka",    "Mount Panorama",
                     "Silverstone",  "Brands Hatch", "Barcelona",     "Imola",     "Zandvoort",
                     "Misano",       "Paul Ricard",  "Hungaroring",   "Kyalami",   "Laguna Seca",
                     "Watkins Glen", "COTA",         "Red Bull Ring", "Valencia",  "Indianapolis",
                     "Zolder",       "Oulton Park",  "Donington",     "Snetterton"}),
       {{practice, 0.5}, {qualifying, 0.2}, {race, 0.3}}},
      {GameId::f1,
       f1_cars(),
       f1_tracks(),
       {{practice, 0.3}, {qualifying, 0.25}, {race, 0.35}, {time_trial, 0.1}}},
      {GameId::ams2,
       named_cars({{"Formula Ultimate Gen2", "FUltimate"},
                   {"Stock Car Pro 2023", "StockCarPro"},
                   {"Porsche 911 GT3 R", "GT3"},
                   {"Mercedes-AMG GT3 Evo", "GT3"},
                   {"BMW M4 GT3", "GT3"},
                   {"Porsche 963", "GTP"},
                   {"Cadillac V-Series.R", "GTP"},
                   {"Formula Reiza", "FReiza"},
                   {"Copa Truck", "CopaTruck"},
                   {"Ginetta G55 GT4", "GT4"},
                   {"McLaren 720S GT3 Evo", "GT3"},
                   {"Porsche 911 GT3 Cup 992", "CarreraCup"},
                   {"Formula V10 Gen2", "FV10"},
                   {"Lotus 49C", "F1Classic"},
                   {"McLaren MP4/4", "F1Classic"},
                   {"Caterham Academy", "Caterham"},
                   {"Formula Vee Gen2", "FVee"},
                   {"BMW M Hybrid V8", "GTP"},
                   {"Chevrolet Camaro GT4.R", "GT4"},
                   {"Mitsubishi Lancer Evo X", "SuperTouring"}}),
       ams2_tracks({{"Interlagos", "GP"},
                    {"Spa-Francorchamps", "GP"},
                    {"Monza", "GP"},
                    {"Silverstone", "GP"},
                    {"Cascavel", "Main"},
                    {"Goiania", "Mixed"},
                    {"Curitiba", "Outer"},
                    {"Velopark", "2017"},
                    {"Brands Hatch", "Indy"},
                    {"Nurburgring", "GP"},
                    {"Imola", "GP"},
                    {"Kyalami", "2019"},
                    {"Londrina", "Long"},
                    {"Taruma", "Internacional"},
                    {"Santa Cruz do Sul", "Main"},
                    {"Daytona", "Road Course"},
                    {"Road America", "Full"},
                    {"Le Mans", "24h"}}),
       {{practice, 0.45}, {qualifying, 0.2}, {race, 0.35}}},
      {GameId::ac,
       ac_cars({"ks_porsche_911_gt3_r_2016", "ks_ferrari_488_gt3", "ks_mazda_mx5_cup", "bmw_m3_e30",
                "ks_lamborghini_huracan_gt3", "ks_audi_r8_lms_2016", "ks_mclaren_650_gt3",
                "bmw_z4_gt3", "ks_nissan_gtr_gt3", "ks_toyota_gt86", "lotus_exos_125", "tatuusfa1",
                "abarth500", "ferrari_458", "ks_corvette_c7r", "rss_formula_hybrid_2021",
                "ks_porsche_919_hybrid_2016", "lotus_98t"}),
       ac_tracks({"ks_nordschleife/nordschleife", "ks_nordschleife/endurance", "spa", "monza",
                  "ks_brands_hatch/gp", "imola", "mugello", "ks_red_bull_ring/layout_gp",
                  "ks_silverstone/gp", "ks_laguna_seca", "magione", "ks_vallelunga/club_circuit",
                  "ks_barcelona/layout_gp", "ks_zandvoort", "ks_highlands/layout_long",
                  "rt_suzuka"}),
       {{unknown, 1}}},
      {GameId::lmu,
       named_cars({{"Porsche 963", "Hypercar"},
                   {"Ferrari 499P", "Hypercar"},
                   {"Toyota GR010", "Hypercar"},
                   {"Cadillac V-Series.R", "Hypercar"},
                   {"BMW M Hybrid V8", "Hypercar"},
                   {"Alpine A424", "Hypercar"},
                   {"Peugeot 9X8", "Hypercar"},
                   {"Oreca 07", "LMP2"},
                   {"Porsche 911 GT3 R LMGT3", "LMGT3"},
                   {"Ferrari 296 LMGT3", "LMGT3"},
                   {"Corvette Z06 LMGT3.R", "LMGT3"},
                   {"Aston Martin Vantage AMR LMGT3", "LMGT3"}}),
       named_tracks({"Circuit de la Sarthe", "Spa-Francorchamps", "Monza", "Fuji", "Bahrain",
                     "Sebring", "Portimao", "Imola", "Interlagos", "Lusail", "COTA"}),
       {{practice, 0.5}, {qualifying, 0.2}, {race, 0.3}}},
  };
  for (Game& game : games) {
    choose_usual_tracks(draw, game);
  }
  return games;
}

// The driver's own sessions, and those imported from friends who drive on PCs.
const std::vector<std::pair<GameId, double>> own_games{{GameId::gt7, 0.6},  {GameId::f1, 0.11},
                                                       {GameId::acc, 0.09}, {GameId::ams2, 0.09},
                                                       {GameId::ac, 0.07},  {GameId::lmu, 0.04}};
// Both lists add up to 1, and may name only games that `driven_games` builds, because `game_of`
// does not check for a missing one.
const std::vector<std::pair<GameId, double>> imported_games{
    {GameId::acc, 0.4}, {GameId::lmu, 0.3}, {GameId::f1, 0.15}, {GameId::gt7, 0.15}};

const std::vector<std::string> friends{"Thiago Nogueira", "Lena", "Rafa Souza", "mk_racing"};
const std::vector<std::string> titles{"League night, round 4", "Daily Race B",
                                      "Sunday endurance",      "Setup work: rear wing",
                                      "Corrida da liga",       "Treino de classificação",
                                      "Hotlap attempt",        "Race with Thiago"};
const std::vector<std::string> notes{
    "Rear too loose in the last sector", "Try 2 clicks less brake bias", "Tyres gone after lap 12",
    "Perdi a freada da curva 1 duas vezes", "Best sector 2 so far"};

// A row of `sessions` as a stored session reads it, with the two columns that no stored session
// shows. A session whose game never said what was driven has neither context: both columns keep
// their default, the empty record.
struct SessionRow {
  // For a session with contexts this holds the one in effect, which may carry the driver's
  // correction, while `captured_context` keeps it as first given.
  storage::StoredSession session;
  std::optional<games::SessionContext> captured_context;
  std::optional<std::string> origin;
};

// The id must be in the list, as the result of the search is dereferenced unchecked. The reference
// is into `games`, which `seed_driver_history` keeps until the end.
const Game& game_of(const std::vector<Game>& games, GameId id) {
  return *std::ranges::find(games, id, &Game::id);
}

// What the engine captures from the game while the session is driven.
games::SessionContext telemetry_context(const Game& game, const Car& car, const Track& track,
                                        SessionType session_type) {
  // For GT7 the track goes in by its shown name, with its library key as a separate argument.
  // Elsewhere the track's `id` stands in for the name where it has one, and no library key is
  // given.
  const bool keyed_by_library = game.id == GameId::gt7;
  games::SessionContext context = games::context_keys(
      game.id, car.code, car.id.empty() ? car.name : car.id,
      track.id.empty() || keyed_by_library ? track.name : track.id,
      keyed_by_library ? std::optional<std::string_view>(track.id) : std::nullopt);
  context.session_type = session_type;
  // F1 and AC cars have no class here, so both class fields are left as `context_keys` returned
  // them. The name keeps its case while the key is lowered: "GT3" gives a key that ends in
  // ":class:gt3".
  if (!car.vehicle_class.empty()) {
    context.vehicle_class_name = car.vehicle_class;
    context.vehicle_class_key =
        fmt::format("{}:class:{}", json::name_of(game.id), to_ascii_lower(car.vehicle_class));
  }
  return context;
}

// A session that began but whose game never said what was driven.
SessionRow unidentified(int64_t started_ms) {
  return {.session = {.started_ms = started_ms,
                      .ended_ms = started_ms,
                      .track_name = "Unknown Track",
                      .source = "live",
                      .status = "interrupted"}};
}

// A car is mostly driven at a few tracks of its own, as a league's season or a daily race keeps
// it there, and now and then anywhere.
const Track& track_for(Draw& draw, const Game& game, const Car& car) {
  // One time in twenty the track is ranked among all of the game's tracks, which may still hit a
  // usual one. Otherwise it is ranked among the car's four, so the first of those gets about 46
  // percent of the car's sessions by this path alone.
  if (draw.chance(0.05)) {
    return game.tracks[draw.ranked(game.tracks.size())];
  }
  return game.tracks[car.usual_tracks[draw.ranked(car.usual_tracks.size())]];
}

// Draws the car, then a track that depends on it, then the session type, and fills in what own and
// imported sessions have in common. The callers change the result afterwards.
SessionRow driven(Draw& draw, const Game& game, int64_t started_ms, bool before_contexts) {
  const Car& car = game.cars[draw.ranked(game.cars.size())];
  const Track& track = track_for(draw, game, car);
  SessionRow row{.session = {
                     .started_ms = started_ms,
                     .ended_ms = started_ms + laps_driven * lap_ms,
                     .car_code = car.code,
                     .car_name = car.name,
                     .category = game.id == GameId::gt7 ? car.vehicle_class
                                                        : games::game_info(game.id).short_name,
                     .track_name = track.name,
                     .source = "live",
                     .status = "closed",
                 }};
  storage::StoredSession& session = row.session;
  // Sessions from before contexts draw no session type, so moving the boundary between the two
  // kinds also shifts every later draw.
  if (before_contexts) {
    // Given by the migration that first kept contexts, from the names alone.
    session.context = games::resolve_context(session.car_code, session.car_name, session.category,
                                             session.track_name);
  } else {
    session.context = telemetry_context(game, car, track, draw.weighted(game.session_types));
  }
  // A copy, taken before `own_session` may correct `session.context`, so that the two columns
  // differ exactly where the driver changed something.
  row.captured_context = session.context;
  return row;
}

SessionRow own_session(Draw& draw, const std::vector<Game>& games, int64_t started_ms,
                       bool before_contexts) {
  SessionRow row =
      driven(draw, game_of(games, draw.weighted(own_games)), started_ms, before_contexts);
  // Only the status changes: such a session still has the end time of a full twenty laps.
  if (draw.chance(0.02)) {
    row.session.status = "interrupted";
  }
  // Sessions from before contexts are never corrected, and the short circuit spares them the draw.
  // The corrected type is drawn without regard to the captured one, so it can be the same; the
  // manual origin marks it in either case.
  if (!before_contexts && draw.chance(0.03)) {
    row.session.context.session_type = draw.chance(0.5) ? SessionType::race : SessionType::practice;
    row.session.context.context_origin = games::context_origin::manual;
  }
  return row;
}

SessionRow imported_session(Draw& draw, const std::vector<Game>& games, int64_t started_ms) {
  // Imported sessions get a telemetry context whatever their date, even among the oldest tenth,
  // hence the constant `false`.
  SessionRow row = driven(draw, game_of(games, draw.weighted(imported_games)), started_ms, false);
  row.session.source = "imported";
  row.session.driver = draw.any(friends);
  // The origin joins a fresh id and the friend's name with a colon. `driver` has to be set first,
  // as it is read back here.
  row.origin = fmt::format("{}:{}", draw.uuid(), *row.session.driver);
  return row;
}

// Four independent draws, so a session can have a title, notes, both or neither. It applies to
// imported sessions as well as own ones.
void add_driver_texts(Draw& draw, storage::StoredSession& session) {
  if (draw.chance(0.1)) {
    session.title = draw.any(titles);
  }
  if (draw.chance(0.06)) {
    session.notes = draw.any(notes);
  }
  session.favorite = draw.chance(0.04);
  session.excluded_from_stats = draw.chance(0.01);
}

SessionRow session_at(Draw& draw, const std::vector<Game>& games, int64_t started_ms,
                      bool before_contexts) {
  // Returns before any title, note or favourite is drawn. Of all sessions about 1 percent end
  // here, 6.9 percent are imported and 92.1 percent are the driver's own.
  if (draw.chance(0.01)) {
    return unidentified(started_ms);
  }
  SessionRow row = draw.chance(0.07) ? imported_session(draw, games, started_ms)
                                     : own_session(draw, games, started_ms, before_contexts);
  add_driver_texts(draw, row.session);
  return row;
}

}  // namespace

void seed_driver_history(storage::Store& store, int sessions, int64_t newest_start_ms) {
  Draw draw;
  const std::vector<Game> games = driven_games(draw);
  std::vector<int64_t> starts;
  for (int index = 0; index < sessions; ++index) {
    // As the fraction stays below 1, a start is never later than `newest_start_ms` and always less
    // than the full span before it.
    starts.push_back(newest_start_ms - static_cast<int64_t>(draw.fraction() * history_span_ms));
  }
  // Sorting makes the index below a position in time, and rows go in oldest first. With 50
  // sessions the boundary is `starts[5]`, and the five before it get the older kind of context.
  // With fewer than ten it is the earliest start itself, and as the comparison is strict, no
  // session counts as older.
  std::ranges::sort(starts);
  // The first tenth were driven before the program captured contexts.
  const int64_t contexts_captured_ms = starts.empty() ? 0 : starts[starts.size() / 10];

  // Without a surrounding transaction SQLite would commit every insert on its own, which is far
  // slower for a long history.
  auto transaction = must(storage::sqlite::Transaction::begin_write(store));
  // Seventeen parameters fill eighteen columns, because `?3` serves as both the end and the last
  // activity. The numbers follow the argument order of `execute` below, so the two must change
  // together. `COALESCE` is needed because a NULL given explicitly is stored as NULL and does not
  // fall back to the column's default.
  auto insert = must(store.prepare(R"sql(
      INSERT INTO sessions (id, started_ms, ended_ms, last_activity_ms, car_code, car_name,
                            category, track_name, source, driver, origin, status,
                            captured_context, context, title, notes, favorite,
                            excluded_from_stats)
      VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, COALESCE(?12, '{}'),
              COALESCE(?13, '{}'), ?14, ?15, ?16, ?17))sql"));
  for (const int64_t started_ms : starts) {
    const auto [session, captured_context, origin] =
        session_at(draw, games, started_ms, started_ms < contexts_captured_ms);
    // `session.context` is a plain value and cannot say that it is absent, so the missing captured
    // context decides for both columns.
    const auto context = captured_context ? std::optional(session.context) : std::nullopt;
    // The row's id is drawn after everything else about the session. It is the only argument that
    // draws, so the order in which the arguments are evaluated does not matter.
    must(insert.execute(draw.uuid(), session.started_ms, session.ended_ms, session.car_code,
                        session.car_name, session.category, session.track_name, session.source,
                        session.driver, origin, session.status, captured_context, context,
                        session.title, session.notes, session.favorite,
                        session.excluded_from_stats));
  }
  // The rows become visible to other connections only here, all at once. With no sessions to add,
  // an empty transaction is committed.
  must(transaction.commit());
}

}  // namespace corvane::bench
