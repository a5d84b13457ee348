// Real packets, against values that were worked out without this code.

#include <algorithm>
#include <map>
#include <ranges>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "derived/derived.h"
#include "games/catalog.h"
#include "games/f1/layout.h"
#include "games/testing/streams.h"
#include "normalized/channels.h"
#include "normalized/gt7_frame.h"
#include "protocol/testing/datagrams.h"

namespace corvane::games {
namespace {

using fixtures::capture;
using fixtures::expect_readings;
// In a row, marks a channel that must hold no reading.
constexpr double none = no_value;

// GT7's datagrams are captured as sent, so they have to be decrypted before they can be read.
protocol::Gt7Packet gt7_packet(const CapturedDatagram& datagram) {
  return protocol::testing::decrypted_packet(datagram.bytes);
}

// One sample for each record, decoded once and kept for the whole run. The name goes by value, so
// that no caller's temporary looks to the compiler like what the returned reference points into.
const std::vector<Sample>& samples_of(std::string_view name) {
  // A map keeps its elements in place when others are added, so a test may hold one capture's
  // samples while it asks for another's.
  static std::map<std::string, std::vector<Sample>, std::less<>> cache;
  std::vector<Sample>& samples = cache[std::string(name)];
  // Emptiness stands for "not decoded yet", so a capture that gave no samples would be decoded
  // again at each call.
  if (!samples.empty()) {
    return samples;
  }
  // Every name that starts with neither "gt7" nor "ac" is taken for Forza. The F1 tests therefore
  // call decode_all themselves.
  if (!name.starts_with("gt7")) {
    const GameId game = name.starts_with("ac") ? GameId::ac : GameId::forza;
    return samples = fixtures::decode_all(game, capture(name));
  }
  // GT7 packets skip the stream here, one sample to a record, so a sample's index is its record's
  // number. Only the input and the values are filled: a test that looks for meta or standings
  // finds none on these samples.
  for (const CapturedDatagram& datagram : capture(name)) {
    const protocol::Gt7Packet packet = gt7_packet(datagram);
    Sample& sample = samples.emplace_back();
    sample.input = session_input(packet);
    normalized::from_gt7_packet(packet, sample.values);
  }
  return samples;
}

// `record` counts from 0. `values` follows the order of the columns in expect_rows, the seven
// common ones first.
struct Row {
  std::string capture;
  size_t record;
  std::vector<double> values;
};

// Each row: speed, rpm, gear, throttle, lap, last lap and x, then the game's own columns.
void expect_rows(std::vector<fixtures::Reading> own_columns, const std::vector<Row>& rows) {
  // A column is a channel, a value and, where given, a tolerance. The zeros only hold the value's
  // place until a row fills it in.
  std::vector<fixtures::Reading> columns{{slot::vehicle_speed, 0, 0.001},   {slot::engine_rpm},
                                         {slot::transmission_gear},         {slot::inputs_throttle},
                                         {slot::timing_lap_count},          {slot::timing_last_lap},
                                         {slot::motion_position_x, 0, 0.01}};
  columns.insert(columns.end(), own_columns.begin(), own_columns.end());
  for (const Row& row : rows) {
    SCOPED_TRACE(fmt::format("{} record {}", row.capture, row.record));
    for (size_t i = 0; i < columns.size(); ++i) {
      // Each row overwrites the values of the one before, while the channels and tolerances stay.
      // A row with too few values throws here instead of being compared with a stale number.
      columns[i].value = row.values.at(i);
    }
    expect_readings(samples_of(row.capture).at(row.record).values, columns);
  }
}

// The own columns are car code, front left tyre temperature, wheel rotation and the game's lap
// clock. The gt7-a-wire records carry neither of the last two. In the Spa lap the clock goes on
// from 57650 at record 3457 to 115250 at record 6913, where the lap count is already 2 and the
// last lap 115244.
TEST(Captures, Gt7) {
  REQUIRE_GAME_DATA("captures");
  // clang-format off
  expect_rows({{slot::vehicle_car_code}, {slot::tyres_fl_temperature}, {slot::steering_wheel_rotation, 0, 0.001}, {slot::timing_current_lap_time_game}}, {
      {"gt7-a-wire", 0, {55.626, 7973.8, 4, 100, 4, 139965, -58.87, 3311, 78.7, none, none}},
      {"gt7-a-wire", 1, {28.657, 6040, 2, 0, 1, none, 996.12, 3474, 90.8, none, none}},
      {"gt7-c-spa-lap", 0, {71.114, 15728, 4, 100, 1, none, -373.71, 3582, 68.6, -0.002, 34}},
      {"gt7-c-spa-lap", 3457, {67.653, 14971, 4, 100, 1, none, 232.39, 3582, 77.6, -0.043, 57650}},
      {"gt7-c-spa-lap", 6913, {64.145, 14318, 4, 100, 2, 115244, -307.09, 3582, 84.3, 0.006, 115250}},
      {"gt7-tilde-crossing", 0, {53.925, 8728, 2, 0, 1, none, -643.76, 2108, 80.1, 0.205, none}},
      {"gt7-tilde-crossing", 1800, {99.411, 13636, 4, 100, 2, 240280, -2193.36, 2108, 81, 0.103, none}},
      {"gt7-variants-derived", 0, {71.114, 15728, 4, 100, 1, none, -373.71, 3582, 68.6, none, none}},
      {"gt7-variants-derived", 120, {65.069, 13258, 4, 0, 1, none, -449.72, 3582, 68.5, -0.005, none}},
      {"gt7-variants-derived", 240, {27.645, 8607, 2, 0, 1, none, -492.51, 3582, 69.3, -0.303, none}},
      {"gt7-variants-derived", 360, {20.789, 7230, 2, 48.2, 1, none, -478.74, 3582, 70.3, -2.64, 6034}},
      {"gt7-c-spa-3laps-derived", 10730, {71.904, 14028, 5, 100, 2, 117083, 210.74, 3582, 77.3, -0.033, 59900}}});
  // clang-format on
  EXPECT_TRUE(samples_of("gt7-a-wire")[1].input.paused);
  EXPECT_EQ(protocol::code_text(gt7_packet(capture("gt7-variants-derived").back())), "GRX");
}

// The own columns are front left tyre temperature, lateral G, fuel in percent and front left wear.
// The Forza 7 capture has no wear to show, so its rows end in `none`.
TEST(Captures, Forza) {
  REQUIRE_GAME_DATA("captures");
  // clang-format off
  expect_rows({{slot::tyres_fl_temperature}, {slot::motion_g_lateral, 0, 0.001}, {slot::fuel_percent, 0, 0.01}, {slot::tyres_fl_wear, 0, 0.01}}, {
      {"forza-2023-barcelona", 0, {38.363, 6607, 3, 100, 1, none, 374.47, 62.8, -0.821, 19.19, 1.99}},
      {"forza-2023-barcelona", 49, {40.729, 6937.9, 3, 100, 1, none, 342.32, 63.1, 0.56, 19.16, 2}},
      {"forza-7-laguna-lap-rebuilt", 171, {35.9, 9456.6, 3, 58.8, 1, none, -319.65, 72.7, 1.635, 100, none}},
      {"forza-7-laguna-lap-rebuilt", 686, {78.626, 12907.1, 6, 100, 2, 75256, -352.64, 96.5, -1.632, 100, none}}});
  // clang-format on
  const std::vector<Sample>& barcelona = samples_of("forza-2023-barcelona");
  EXPECT_EQ(barcelona[0].input.fuel_capacity, 100);
  EXPECT_NE(find_meta(barcelona[0].meta, meta_key::track_name).value().find("Barcelona"),
            std::string::npos);
  // Gear 0 with flags_in_gear at 0 means that no gear is engaged. The flag is needed because
  // reverse is shown as gear 0 too, with the flag at 1.
  expect_readings(barcelona[62].values, {{slot::transmission_gear, 0}, {slot::flags_in_gear, 0}});

  // The zeros of the pause menu change neither car, track nor lap.
  const SessionInput& paused = barcelona.back().input;
  // The session key matters most here: were the pause to change it, the menu would split one drive
  // into two sessions.
  EXPECT_FALSE(paused.on_track);
  EXPECT_EQ(paused.car_code, 3545);
  EXPECT_EQ(paused.lap_count, 1);
  EXPECT_EQ(paused.track_hint.value().id, "113");
  EXPECT_EQ(paused.session_key, barcelona[0].input.session_key);

  // "Sled" alone is refused, but its block is the one at the head of every Dash packet.
  std::vector<CapturedDatagram> sled = capture("forza-7-sled");
  EXPECT_EQ(recognise(sled[0].bytes), std::nullopt);
  // The added bytes are zeros, which gives a packet as long as Motorsport 7's Dash with real
  // values in the sled block alone. Only channels from that block are checked below.
  sled[0].bytes.resize(311);
  sled.push_back(sled[0]);  // One alone has nothing to agree with.
  const std::vector<Sample> padded = fixtures::decode_all(GameId::forza, sled);
  ASSERT_EQ(padded.size(), 2U);
  expect_readings(padded[1].values,
                  {{slot::engine_rpm, 800.025, 0.001}, {slot::vehicle_car_code, 1045}});
}

// Horizon's packet is Motorsport 7's with twelve bytes more after the sled, and one at the end.
TEST(Captures, HorizonReadsWhatMotorsportSends) {
  REQUIRE_GAME_DATA("captures");
  std::vector<CapturedDatagram> horizon = capture("forza-7-laguna-lap-rebuilt");
  for (CapturedDatagram& datagram : horizon) {
    // The sled takes the first 232 bytes, so everything after it moves by twelve. With the byte at
    // the end, 311 bytes become 324.
    datagram.bytes.insert(datagram.bytes.begin() + 232, 12, 0);
    datagram.bytes.push_back(0);
  }
  const std::vector<Sample> samples = fixtures::decode_all(GameId::fh, horizon);
  const std::vector<Sample>& motorsport = samples_of("forza-7-laguna-lap-rebuilt");
  // The loop below indexes 600 records without a check. They all lie before record 684, where the
  // lap ends in this capture.
  ASSERT_GT(samples.size(), 600U);
  std::array<bool, normalized::channel_count> seen{};
  for (size_t record = 0; record < 600; ++record) {
    for (size_t at = 0; at < seen.size(); ++at) {
      const double value = samples[record].values[at];
      seen[at] = seen[at] || std::isfinite(value);
      if (provides(GameId::fh, at)) {
        // Two missing values count as equal here, so a channel that both games lack in every
        // record would pass. That is why `seen` is kept and checked afterwards.
        EXPECT_THAT(value, ::testing::NanSensitiveDoubleEq(motorsport[record].values[at]))
            << normalized::channels()[at].id << " in record " << record;
      }
    }
  }
  // A channel that is sent must have had a value at least once, and one that is not provided must
  // never have had any. One that is provided without being sent falls under neither rule, only
  // under the comparison above.
  for (size_t at = 0; at < seen.size(); ++at) {
    // The lap times come with the finish, which Horizon leaves to the next race.
    const bool lap_time = at == slot::timing_last_lap || at == slot::timing_best_lap;
    if (sends(GameId::fh, at) && !lap_time) {
      EXPECT_TRUE(seen[at]) << normalized::channels()[at].id;
    } else if (!provides(GameId::fh, at)) {
      EXPECT_FALSE(seen[at]) << normalized::channels()[at].id;
    }
  }
}

// The own columns are clutch, lateral G, the game's lap clock and the pit lane flag. The clock
// goes from 212240 to 228924 over the first 1000 records, about 17 ms for each, and the flag drops
// from 1 to 0 on the way. In ac-monza-freeze it has started again, at 4380, on lap 2.
TEST(Captures, AssettoCorsa) {
  REQUIRE_GAME_DATA("captures");
  // clang-format off
  expect_rows({{slot::inputs_clutch}, {slot::motion_g_lateral, 0, 0.001}, {slot::timing_current_lap_time_game}, {slot::flags_in_pit_lane}}, {
      {"ac-monza-pit-exit", 0, {0.001, 1700, 1, 0, 1, none, -154.28, 100, 0, 212240, 1}},
      {"ac-monza-pit-exit", 1000, {46.293, 6275.2, 4, 100, 1, none, -151.89, 0, 0.003, 228924, 0}},
      {"ac-monza-pit-exit", 2000, {40.844, 6942.4, 3, 64.7, 1, none, -108.83, 0, 0.47, 246008, 0}},
      {"ac-monza-pit-exit", 3999, {37.649, 6460, 3, 100, 1, none, 1024.18, 0, 0.092, 279608, 0}},
      {"ac-monza-freeze", 540, {67.921, 7639.7, 5, 100, 2, 344684, -174.82, 0, 1.655, 4380, 0}}});
  // clang-format on
  const auto is_paused = [](const Sample& sample) { return sample.input.paused; };
  // The datagrams of this capture arrive in bursts after stalls of up to half a second, and no
  // such stall may pass for a pause.
  EXPECT_TRUE(std::ranges::none_of(samples_of("ac-monza-pit-exit"), is_paused));
  // The freeze must be noticed somewhere between records 61 and 120; the exact record is left
  // open.
  EXPECT_FALSE(is_paused(samples_of("ac-monza-freeze")[61]));
  EXPECT_TRUE(is_paused(samples_of("ac-monza-freeze")[120]));
}

// A lap's end is the first record with the new count, and the lap's time has to be there in that
// same record. In gt7-c-spa-lap, record 6912 still says lap 1 and record 6913 says lap 2 with
// 115244.
TEST(Captures, LapsEndInTheRightRecordWithTheirTime) {
  REQUIRE_GAME_DATA("captures");
  using Laps = std::vector<std::pair<size_t, int32_t>>;
  const std::pair<std::string, Laps> expected[] = {
      {"gt7-c-spa-lap", {{6913, 115244}}},
      {"gt7-tilde-crossing", {{442, 240280}}},
      {"gt7-c-spa-3laps-derived", {{7136, 117083}, {14266, 118833}, {21221, 115917}}},
      {"forza-7-laguna-lap-rebuilt", {{684, 75256}}}};
  for (const auto& [name, laps] : expected) {
    const std::vector<Sample>& samples = samples_of(name);
    Laps found;
    for (size_t i = 1; i < samples.size(); ++i) {
      const int32_t before = samples[i - 1].input.lap_count;
      // A count that rises from 0 is the start of the first lap, not the end of one. A fall, or a
      // jump of more than one, is not a finished lap either.
      if (before > 0 && samples[i].input.lap_count == before + 1) {
        found.emplace_back(i, samples[i].input.last_lap_ms);
      }
    }
    // Whole lists are compared, so a lap found in excess fails as surely as one missed.
    EXPECT_EQ(found, laps) << name;
  }
}

// Each change of car, lap or clock in them lasts, so the stream's agreement holds none back.
TEST(Captures, EveryRecordOfForzaAndAssettoCorsaIsLetThrough) {
  // The rows for these captures look up samples by record number, which is right only while no
  // datagram is held back or dropped.
  REQUIRE_GAME_DATA("captures");
  for (const auto* name : {"forza-2023-barcelona", "forza-7-laguna-lap-rebuilt",
                           "ac-monza-pit-exit", "ac-monza-freeze"}) {
    EXPECT_EQ(samples_of(name).size(), capture(name).size()) << name;
  }
}

// The richer packets carry the accelerations that variant A leaves to be derived.
TEST(Captures, DerivedChannelsAgreeWithWhatGt7Measures) {
  REQUIRE_GAME_DATA("captures");
  // The state carries over from frame to frame, so the frames have to go through it in order and
  // without gaps.
  derived::DerivedState state;
  double lateral_error = 0;
  double longitudinal_error = 0;
  double gradient_error = 0;
  double max_lateral_g = 0;
  double max_measured_lateral_g = 0;
  const std::vector<Sample>& lap = samples_of("gt7-c-spa-lap");
  // Each frame is a copy, as update writes the derived channels into it and the cached samples
  // must stay as they were decoded.
  for (normalized::NormalizedFrame frame : lap | std::views::transform(&Sample::values)) {
    // Smoothing is off so that each frame can be held against the measurement of the same frame.
    // The step is fixed at a sixtieth of a second, whatever the arrival times were.
    derived::update(state, frame, {.g_smoothing = derived::GSmoothing::off}, true, 1.0 / 60, 0);
    const double g = normalized::standard_gravity;
    // Sway is an acceleration in m/s², and dividing by gravity turns it into G. A single frame
    // without a value would make the sum NaN, and the comparison at the end would fail. The maxima
    // differ in this: fmax passes over a NaN.
    lateral_error += std::abs(frame[slot::motion_g_lateral] - frame[slot::motion_sway] / g);
    max_lateral_g = std::fmax(max_lateral_g, std::abs(frame[slot::motion_g_lateral]));
    max_measured_lateral_g =
        std::fmax(max_measured_lateral_g, std::abs(frame[slot::motion_sway] / g));
    longitudinal_error +=
        std::abs(frame[slot::motion_g_longitudinal] - frame[slot::motion_surge] / g);
    // The measured gradient is the speed upwards over the speed along the path: 5 m/s of climb at
    // 50 m/s gives 0.1.
    gradient_error += std::abs(frame[slot::road_inclination] -
                               frame[slot::motion_velocity_y] / frame[slot::vehicle_speed]);
  }
  const auto count = static_cast<double>(lap.size());
  // From the car's rotation rather than its path's, a slide made 7.4 G of the 4.2 that GT7
  // measured.
  EXPECT_LT(lateral_error / count, 0.1);
  // The peaks are compared as well because the mean hides a short spike. One frame that is off by
  // 3.2 G adds less than 0.0005 to a mean over some 6900 frames.
  EXPECT_NEAR(max_lateral_g, max_measured_lateral_g, 0.3);
  EXPECT_LT(longitudinal_error / count, 0.1);
  EXPECT_LT(gradient_error / count, 0.01);
}

// Timed by arrival, as a game without a clock is: the Spa lap, its datagrams received as Assetto
// Corsa's were, in bursts a millisecond apart after stalls of up to half a second.
TEST(Captures, DerivedLateralGHoldsWhenDatagramsArriveInBursts) {
  REQUIRE_GAME_DATA("captures");
  // Only the arrival times of this capture are used; the driving comes from the Spa lap.
  const std::vector<CapturedDatagram> arrivals = capture("ac-monza-pit-exit");
  derived::DerivedState state;
  double max_lateral_g = 0;
  double max_measured_lateral_g = 0;
  const std::vector<Sample>& lap = samples_of("gt7-c-spa-lap");
  for (size_t i = 1; i < lap.size(); ++i) {
    // Walks through the arrivals from 1 to the last and round again, so `arrival - 1` always
    // exists. With four arrivals, i = 1, 2, 3, 4 gives 2, 3, 1, 2.
    const size_t arrival = i % (arrivals.size() - 1) + 1;
    // The times are unsigned, so the difference relies on their never running backwards.
    const double gap_ms = arrivals[arrival].time_ms - arrivals[arrival - 1].time_ms;
    normalized::NormalizedFrame frame = lap[i].values;
    // Two datagrams may share a millisecond, and the floor of 1 ms keeps the step from being zero.
    // The default options apply here, unlike in the test above.
    derived::update(state, frame, {}, true, std::max(gap_ms, 1.0) / 1000, 0);
    max_lateral_g = std::fmax(max_lateral_g, std::abs(frame[slot::motion_g_lateral]));
    max_measured_lateral_g = std::fmax(
        max_measured_lateral_g, std::abs(frame[slot::motion_sway]) / normalized::standard_gravity);
  }
  // Each heading step taken over the millisecond between arrivals made 15.9 G.
  EXPECT_NEAR(max_lateral_g, max_measured_lateral_g, 0.3);
}

TEST(Captures, F1Player) {
  REQUIRE_GAME_DATA("captures");
  const std::vector<Sample> samples = fixtures::decode_all(GameId::f1, capture("f1-25-player"));
  // The packets of this capture make up one moment of the race, and so a single sample.
  ASSERT_EQ(samples.size(), 1U);
  const Sample& sample = samples[0];
  expect_readings(sample.values, {{slot::vehicle_speed, 75 / 3.6},
                                  {slot::transmission_gear, 2},
                                  {slot::engine_rpm, 6581},
                                  {slot::inputs_steering, -0.873, 0.001},
                                  {slot::tyres_fl_temperature, 75},
                                  {slot::tyres_fr_temperature, 82},
                                  {slot::tyres_rl_temperature, 67},
                                  {slot::tyres_rr_temperature, 72},
                                  {slot::brakes_fl_temperature, 778},
                                  {slot::tyres_fl_pressure, 167.6},
                                  {slot::fuel_level, 11.357, 0.001},
                                  {slot::fuel_capacity, 110},
                                  {slot::car_brake_bias, 58},
                                  {slot::hybrid_ers_store, 95.15, 0.01},
                                  {slot::race_position, 7},
                                  {slot::race_car_count, 20},
                                  {slot::timing_lap_count, 1},
                                  {slot::timing_current_lap_time_game, 26374},
                                  {slot::motion_position_x, none}});
  EXPECT_EQ(find_meta(sample.meta, meta_key::car_name), "Williams");
  EXPECT_EQ(find_meta(sample.meta, meta_key::tyre_compound), "Medium");

  const std::vector<CarStanding>& standings = sample.standings.value();
  EXPECT_EQ(standings.at(0).name, "HÜLKENBERG");
  // Looked up by name, since the place of this driver is not what is tested. The order shows
  // elsewhere: the player is seventh and stands at index 6.
  const auto piastri = std::ranges::find(standings, "PIASTRI", &CarStanding::name);
  ASSERT_NE(piastri, standings.end());
  EXPECT_EQ(piastri->team, "McLaren");
  EXPECT_EQ(standings.at(0).last_lap_ms, 89963);
  EXPECT_EQ(standings.at(0).laps, 2U);
  EXPECT_TRUE(standings.at(6).player);
  EXPECT_EQ(standings.at(6).number, "8");
}

// The same packets, as if the player sat in another car.
TEST(Captures, F1OtherCars) {
  REQUIRE_GAME_DATA("captures");
  // Each packet holds an entry for every car, and the header says which is the player's. Changing
  // that index in all datagrams makes the decoder read another entry, so a wrong entry size shows
  // up, as it would not at index 0.
  const auto sample_as = [](uint8_t player) {
    auto datagrams = capture("f1-25-player");
    for (CapturedDatagram& datagram : datagrams) {
      protocol::WireWriter(datagram.bytes).set(f1::header::player, player);
    }
    return fixtures::decode_all(GameId::f1, datagrams).at(0).values;
  };
  expect_readings(sample_as(17), {{slot::vehicle_speed, 248 / 3.6}});
  expect_readings(sample_as(9), {{slot::engine_rpm, 10514}});
  // 24.2 psi is about 167 kPa.
  expect_readings(sample_as(0), {{slot::tyres_fl_pressure, 24.2 * f1::kpa_per_psi, 0.1}});
  expect_readings(sample_as(3), {{slot::engine_alert_rpm_max, 13099}});
  expect_readings(sample_as(4), {{slot::fuel_surplus_laps, 1.148, 0.001}});
}

// Lone packets of other sessions, each played into the player's.
TEST(Captures, F1SessionAndHistory) {
  REQUIRE_GAME_DATA("captures");
  const auto sample_after = [](size_t record, uint8_t player) {
    auto datagrams = capture("f1-25-player");
    // The foreign packet goes first, so that its content is already known when the player's
    // packets complete the sample.
    datagrams.insert(datagrams.begin(), capture("f1-25-assorted")[record]);
    for (CapturedDatagram& datagram : datagrams) {
      // The packets come from different sessions. One shared number makes them look like a single
      // session, and one shared index makes them speak of the same car.
      protocol::WireWriter(datagram.bytes).set(f1::header::session_uid, 1);
      protocol::WireWriter(datagram.bytes).set(f1::header::player, player);
    }
    return fixtures::decode_all(GameId::f1, datagrams).at(0);
  };
  const Sample suzuka = sample_after(0, 19);
  EXPECT_EQ(suzuka.input.track_hint, (TrackHint{"13", "Suzuka"}));
  EXPECT_EQ(find_meta(suzuka.meta, meta_key::session_type), "race");
  // A race has a gap to the leader, here 161605 ms or 2:41.605, while the qualifying below has
  // none, although both are read for car 19.
  expect_readings(suzuka.values, {{slot::timing_total_laps, 27},
                                  {slot::session_air_temperature, 15},
                                  {slot::session_track_temperature, 21},
                                  {slot::session_time_remaining, 4'366'000},
                                  {slot::weather_rain, 14},
                                  {slot::weather_rain_in10, 8},
                                  {slot::weather_rain_in30, 4},
                                  {slot::race_gap_leader, 161'605}});

  const Sample melbourne = sample_after(1, 19);
  EXPECT_EQ(find_meta(melbourne.meta, meta_key::session_type), "qualifying");
  expect_readings(melbourne.values, {{slot::timing_total_laps, 0},
                                     {slot::weather_rain, 7},
                                     {slot::weather_rain_in10, 5},
                                     {slot::weather_rain_in30, none},
                                     {slot::race_gap_leader, none}});

  // Best lap of car 11, 1:44.545.
  expect_readings(sample_after(4, 11).values, {{slot::timing_best_lap, 104'545}});
}

}  // namespace
}  // namespace corvane::games
