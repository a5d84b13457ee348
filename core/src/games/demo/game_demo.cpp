/*
 * Drives a simulated race and reports it as one chosen game would. `next_sample` steps the race,
 * has `demo_channels` fill the full set of channels, blanks those the game does not send, and then
 * adds the texts, the standings and the input for session tracking. The catalog's `sends` decides
 * most differences between games; the rest are the cases by `GameId` below.
 */
#include "games/demo/game_demo.h"

#include "base/json.h"
#include "games/catalog.h"
#include "games/context.h"
#include "games/demo/demo_channels.h"

namespace corvane::games {
namespace {

constexpr std::string_view circuit_name = "DEMO Circuit";

// Empty text and a code of 0 stand for what a game does not tell: `fh`, for one, has only a code.
// The views point at literals, so copies stay valid.
struct DemoCar {
  std::string_view name;
  std::string_view car_class;
  int32_t code = 0;
};

// Named as each game would name it.
DemoCar demo_car(GameId game) {
  switch (game) {
    case GameId::f1:
      return {.name = "F1 Custom Team"};
    case GameId::forza:
      return {.name = "2023 Porsche 911 GT3 R", .code = 3951};
    case GameId::fh:
      return {.code = 3781};
    case GameId::ac:
      return {.name = "ks_porsche_911_gt3_r_2016"};
    case GameId::lmu:
      return {.name = "Porsche 911 GT3 R", .car_class = "LMGT3"};
    default:
      return {.name = "Porsche 911 GT3 R", .car_class = "GT3"};
  }
}

MetaList demo_meta(GameId game, const CarState& car) {
  MetaList meta;
  add_meta(meta, meta_key::car_name, demo_car(game).name);
  add_meta(meta, meta_key::vehicle_class, demo_car(game).car_class);
  add_meta(meta, meta_key::session_type, json::name_of(SessionType::race));
  if (sends(game, slot::session_track_name)) {
    add_meta(meta, meta_key::track_name, circuit_name);
  }
  if (sends(game, slot::tyres_compound)) {
    add_meta(meta, meta_key::tyre_compound, compound_of(car));
  }
  if (game == GameId::f1) {
    // Static, so the JSON is written once and not for each sample; the setup never changes.
    static const std::string setup = json::write(demo_setup());
    add_meta(meta, meta_key::car_setup, setup);
  }
  if (game == GameId::acc) {
    add_meta(meta, meta_key::acc_broadcasting, "on");
  }
  return meta;
}

// The whole field is one class, so the place in class equals the place overall.
void put_in_class(std::vector<CarStanding>& standings, std::string_view car_class) {
  for (CarStanding& standing : standings) {
    standing.car_class = car_class;
    standing.class_position = standing.position;
  }
}

}  // namespace

// `F1Stream::add_setup` finds these by key, so a renamed key must change there too.
const std::vector<SetupItem>& demo_setup() {
  static const std::vector<SetupItem> setup{
      {"frontWing", 32},        {"rearWing", 28},         {"diffOnThrottle", 60},
      {"diffOffThrottle", 40},  {"frontCamber", -3.5},    {"rearCamber", -2},
      {"frontToe", 0.05},       {"rearToe", 0.15},        {"frontSuspension", 34},
      {"rearSuspension", 12},   {"frontAntiRollBar", 14}, {"rearAntiRollBar", 10},
      {"frontRideHeight", 22},  {"rearRideHeight", 52},   {"brakePressure", 100},
      {"brakeBias", 56},        {"engineBraking", 50},    {"tyrePressureRL", 21.5},
      {"tyrePressureRR", 21.5}, {"tyrePressureFL", 24},   {"tyrePressureFR", 24},
      {"ballast", 6},           {"fuelLoad", 20}};
  return setup;
}

// Rivals and the pit stop are part of the race only if the game can report a position or the pit
// lane.
GameDemo::GameDemo(GameId game, int race_laps)
    : game_(game),
      race_(game == GameId::f1 ? CarModel::formula() : CarModel::gt(),
            {.laps = race_laps,
             .rivals = sends(game, slot::race_position),
             .pit_stop = sends(game, slot::flags_in_pit_lane)}) {}

Sample GameDemo::next_sample() {
  // Must come first: the state, standings and race number read below all belong to the new step.
  race_.step();
  const CarState& car = race_.player().state();
  const DemoCar identity = demo_car(game_);
  std::vector<CarStanding> standings = race_.standings();

  Sample sample;
  // Counts on across races and does not restart: the first sample is at about 16.7 ms, the 60th at
  // 1,000.
  sample.game_time_ms = static_cast<double>(++samples_made_) * demo_step_s * 1000;
  sample.values = demo_channels(race_, standings);
  // Set before the loop below, so that it is blanked as well for games that send no code.
  sample.values[slot::vehicle_car_code] = identity.code;
  for (size_t at = 0; at < sample.values.size(); ++at) {
    sample.values[at] = sends(game_, at) ? sample.values[at] : no_value;
  }
  sample.meta = demo_meta(game_, car);
  if (sends(game_, slot::race_car_count)) {
    if (!identity.car_class.empty()) {
      put_in_class(standings, identity.car_class);
    }
    // The last use of the list; `demo_channels` has read it by now.
    sample.standings = std::move(standings);
  }

  SessionInput& input = sample.input;
  input.on_track = true;
  input.car_code = identity.code;
  // Changes from `demo-1` to `demo-2` with the second race, which marks a new session.
  input.session_key = fmt::format("demo-{}", race_.number());
  input.wheel_frame = true;
  // Read after the blanking, so a game without its own delta gives none here.
  input.game_delta_ms = normalized::value_at(sample.values, slot::delta_game);
  // The Forzas alone do not tell how far round the lap the car is.
  if (game_ != GameId::forza && game_ != GameId::fh && car.lap > 0) {
    input.lap_fraction = car.lap_fraction;
    input.prefer_lap_fraction = true;
  }
  complete_input(sample);
  // Thinning comes last, so that `complete_input` still sees all the channels the game sends.
  pacer_.thin(sample, *sample.game_time_ms);
  return sample;
}

}  // namespace corvane::games
