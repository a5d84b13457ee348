#pragma once

#include <array>
#include <cstdint>

#include "protocol/wire.h"

// F1 25's UDP format 2025. Most packets hold an entry for each of 22 cars, and a car keeps its
// index for the whole session.
namespace corvane::games::f1 {

using protocol::Entries;
using protocol::Field;
using protocol::TextField;

inline constexpr uint16_t format_2025 = 2025;
inline constexpr size_t car_count = 22;

enum class PacketId : uint8_t {
  motion = 0,
  session = 1,
  lap = 2,
  event = 3,
  participants = 4,
  setup = 5,
  telemetry = 6,
  status = 7,
  damage = 10,
  history = 11,
  motion_ex = 13,
};

// By packet id, those that Corvane has no use for included.
inline constexpr std::array<size_t, 16> packet_sizes{1349, 753, 1285, 45,   1284, 1133, 1352, 1239,
                                                     1042, 954, 1041, 1460, 231,  273,  101,  1131};

template <typename T>
using Wheels = std::array<T, 4>;

// The game lists the rear wheels first. This swaps the axles, and so converts either way.
template <typename T>
constexpr Wheels<T> swap_axles(const Wheels<T>& wheels) {
  return {wheels[2], wheels[3], wheels[0], wheels[1]};
}

inline constexpr double kpa_per_psi = 6.894757;

namespace header {
inline constexpr Field<uint16_t> format{0};
inline constexpr Field<uint8_t> year{2};
inline constexpr Field<PacketId> id{6};
inline constexpr Field<uint64_t> session_uid{7};     // 0 in the menus.
inline constexpr Field<float> session_time_s{15};    // Goes back in a flashback.
inline constexpr Field<uint32_t> overall_frame{23};  // Does not.
inline constexpr Field<uint8_t> player{27};          // 255 when spectating.
}  // namespace header

namespace motion {
inline constexpr Entries cars{29, 60, car_count};
inline constexpr Field<std::array<float, 3>> position_m{0};
inline constexpr Field<std::array<float, 3>> velocity_mps{12};
inline constexpr Field<float> g_left{36};
inline constexpr Field<float> g_forward{40};
inline constexpr Field<float> g_up{44};
}  // namespace motion

namespace session {
inline constexpr Field<int8_t> track_temp_c{30};
inline constexpr Field<int8_t> air_temp_c{31};
inline constexpr Field<uint8_t> total_laps{32};  // Meaningful in races only.
inline constexpr Field<uint16_t> track_length_m{33};
inline constexpr Field<uint8_t> type{35};
inline constexpr Field<int8_t> track{36};
inline constexpr Field<uint16_t> time_left_s{38};
inline constexpr Field<uint8_t> paused{43};
inline constexpr Field<uint8_t> safety_car{153};  // 1 full, 2 virtual, 3 formation lap.
inline constexpr Field<uint8_t> forecast_count{155};
inline constexpr Entries forecasts{156, 8, 64};  // Of the weekend's later sessions too.
}  // namespace session

namespace forecast {
inline constexpr Field<uint8_t> session_type{0};
inline constexpr Field<uint8_t> minutes{1};
inline constexpr Field<uint8_t> rain_pct{7};
}  // namespace forecast

namespace lap {
inline constexpr Entries cars{29, 57, car_count};
inline constexpr Field<std::array<uint8_t, 2>> ghost_cars{1283};  // Of the packet.

// A time sent as whole minutes and the milliseconds beyond them.
struct Gap {
  Field<uint16_t> ms;
  Field<uint8_t> minutes;
};

enum class Result : uint8_t { active = 2, finished = 3 };  // Lower: no car. Higher: out.

inline constexpr Field<uint32_t> last_lap_ms{0};
inline constexpr Field<uint32_t> lap_time_ms{4};
inline constexpr Gap to_car_ahead{{14}, {16}};
inline constexpr Gap to_leader{{17}, {19}};
inline constexpr Field<float> lap_distance_m{20};  // Negative before the first crossing.
inline constexpr Field<float> total_distance_m{24};
inline constexpr Field<uint8_t> position{32};
inline constexpr Field<uint8_t> number{33};
inline constexpr Field<uint8_t> pit{34};
inline constexpr Field<uint8_t> pit_stops{35};
inline constexpr Field<uint8_t> invalid{37};
inline constexpr Field<uint8_t> driver_status{44};  // 0 in the garage.
inline constexpr Field<Result> result{45};
}  // namespace lap

namespace event {
inline constexpr TextField code{29, 4};
}  // namespace event

namespace participant {
inline constexpr Field<uint8_t> active_count{29};  // Of the packet.
inline constexpr Entries cars{30, 57, car_count};
inline constexpr Field<uint8_t> team{3};
inline constexpr Field<uint8_t> race_number{5};
inline constexpr TextField name{7, 32};
}  // namespace participant

namespace setup {
inline constexpr Entries cars{29, 50, car_count};

struct Value {
  std::string_view key;
  size_t offset;
  bool fractional = false;  // A float; otherwise a byte.
};

inline constexpr Value values[] = {{"frontWing", 0},
                                   {"rearWing", 1},
                                   {"diffOnThrottle", 2},
                                   {"diffOffThrottle", 3},
                                   {"frontCamber", 4, true},
                                   {"rearCamber", 8, true},
                                   {"frontToe", 12, true},
                                   {"rearToe", 16, true},
                                   {"frontSuspension", 20},
                                   {"rearSuspension", 21},
                                   {"frontAntiRollBar", 22},
                                   {"rearAntiRollBar", 23},
                                   {"frontRideHeight", 24},
                                   {"rearRideHeight", 25},
                                   {"brakePressure", 26},
                                   {"brakeBias", 27},
                                   {"engineBraking", 28},
                                   {"tyrePressureRL", 29, true},
                                   {"tyrePressureRR", 33, true},
                                   {"tyrePressureFL", 37, true},
                                   {"tyrePressureFR", 41, true},
                                   {"ballast", 45},
                                   {"fuelLoad", 46, true}};
}  // namespace setup

namespace telemetry {
inline constexpr Entries cars{29, 60, car_count};
inline constexpr Field<int8_t> suggested_gear{1351};  // Of the packet; 0 for none.
inline constexpr Field<uint16_t> speed_kmh{0};
inline constexpr Field<float> throttle{2};
inline constexpr Field<float> steering{6};
inline constexpr Field<float> brake{10};
inline constexpr Field<uint8_t> clutch_pct{14};
inline constexpr Field<int8_t> gear{15};
inline constexpr Field<uint16_t> rpm{16};
inline constexpr Field<uint8_t> drs_open{18};
inline constexpr Field<uint8_t> rev_lights_pct{19};
inline constexpr Field<Wheels<uint16_t>> brake_temp_c{22};
inline constexpr Field<Wheels<uint8_t>> tyre_temp_c{30};
inline constexpr Field<Wheels<float>> tyre_pressure_psi{40};
inline constexpr Field<Wheels<uint8_t>> surface{56};
}  // namespace telemetry

namespace status {
inline constexpr Entries cars{29, 55, car_count};

enum class Flag : int8_t { none = 0, green = 1, blue = 2, yellow = 3 };

inline constexpr Field<uint8_t> traction_control{0};
inline constexpr Field<uint8_t> abs{1};
inline constexpr Field<uint8_t> fuel_mix{2};
inline constexpr Field<uint8_t> brake_bias_pct{3};
inline constexpr Field<uint8_t> pit_limiter{4};
inline constexpr Field<float> fuel_kg{5};
inline constexpr Field<float> fuel_capacity_kg{9};
inline constexpr Field<float> fuel_surplus_laps{13};
inline constexpr Field<uint16_t> max_rpm{17};
inline constexpr Field<uint8_t> drs_allowed{22};
inline constexpr Field<uint8_t> compound{26};
inline constexpr Field<uint8_t> tyre_age_laps{27};
inline constexpr Field<Flag> flag{28};
inline constexpr Field<float> ers_energy_j{37};
inline constexpr double ers_joules_per_pct = 40'000;
inline constexpr Field<uint8_t> ers_mode{41};
}  // namespace status

namespace damage {
inline constexpr Entries cars{29, 46, car_count};
inline constexpr Field<Wheels<float>> tyre_wear_pct{0};
// Front wing left and right, rear wing, floor, diffuser, sidepod: the order of their channels.
inline constexpr Field<std::array<uint8_t, 6>> bodywork_pct{28};
inline constexpr Field<uint8_t> gearbox_pct{36};
inline constexpr Field<uint8_t> engine_pct{37};
}  // namespace damage

// One car's in each packet.
namespace history {
inline constexpr Field<uint8_t> car{29};
inline constexpr Field<uint8_t> best_lap_number{32};  // 0 for none.
inline constexpr Entries laps{36, 14, 100};
inline constexpr Field<uint32_t> lap_time_ms{0};  // 0 while unfinished.
}  // namespace history

// The player's only.
namespace motion_ex {
inline constexpr Field<Wheels<float>> wheel_speed_mps{77};
inline constexpr Field<Wheels<float>> slip_ratio{93};
inline constexpr Field<std::array<float, 3>> angular_velocity{173};
}  // namespace motion_ex

}  // namespace corvane::games::f1
