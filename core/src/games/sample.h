#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/car_standing.h"
#include "games/session_input.h"
#include "normalized/frame.h"

namespace corvane::games {

// Texts that travel beside the frame, by key.
using MetaList = std::vector<std::pair<std::string, std::string>>;

namespace meta_key {

// Ids of text channels.
inline constexpr std::string_view car_name = "vehicle.carName";
inline constexpr std::string_view track_name = "session.trackName";
inline constexpr std::string_view tyre_compound = "tyres.compound";

// Keys that are not channels.
inline constexpr std::string_view car_setup = "car.setup";  // A JSON list of `SetupItem`.
inline constexpr std::string_view car_id = "vehicle.carId";
inline constexpr std::string_view track_id = "session.trackId";
inline constexpr std::string_view tyre_temperature_source = "tyres.temperatureSource";
inline constexpr std::string_view session_type = "session.type";
inline constexpr std::string_view vehicle_class = "vehicle.class";
inline constexpr std::string_view acc_broadcasting = "acc.broadcasting";

inline constexpr std::array beyond_channels{
    car_setup,    car_id,        track_id,        tyre_temperature_source,
    session_type, vehicle_class, acc_broadcasting};

}  // namespace meta_key

// One moment of a game other than GT7: decoded, generated or read from a recording.
struct Sample {
  std::optional<double> game_time_ms;
  normalized::NormalizedFrame values = normalized::empty_frame();  // Only what the game gives.
  SessionInput input;
  MetaList meta;                                      // Empty: the previous list still holds.
  std::optional<std::vector<CarStanding>> standings;  // By position. Nothing: likewise.
};

// The text under `key`; nothing when the list lacks it.
std::optional<std::string_view> find_meta(const MetaList& meta, std::string_view key);

// Appends the pair, unless the text is empty.
void add_meta(MetaList& meta, std::string_view key, std::string_view text);

// The last step of every decoder: drops values that are not finite, and copies those that
// `values` and `input` have in common (laps, pedals, speed, position, fuel) into `input`.
void complete_input(Sample& sample);

// Writes the player's gaps to the leader and to the cars ahead and behind, where the list has them.
void write_gaps(std::span<const CarStanding> standings, normalized::NormalizedFrame& frame);

// Whole milliseconds of a lap time that a game sends as seconds, 0 or less until it is set.
double lap_time_from_seconds(double seconds);

// Writes a gear as the frame holds it, from the usual form: −1 reverse, 0 neutral.
void write_gear(normalized::NormalizedFrame& frame, int gear);

}  // namespace corvane::games
