#pragma once

#include <array>
#include <cstdint>

#include "protocol/wire.h"

// The world is the mirror image of the frame's: its z is negated.
namespace corvane::games::ams2 {

using protocol::Entries;
using protocol::Field;
using protocol::TextField;

inline constexpr size_t slot_count = 32;

enum class PacketType : uint8_t {
  telemetry = 0,
  race = 1,
  names = 2,
  timings = 3,
  state = 4,
  lap_times = 7,
  vehicles = 8,
};

namespace header {
inline constexpr Field<uint32_t> type_counter{4};
inline constexpr Field<uint8_t> part{8};  // From 1.
inline constexpr Field<PacketType> type{10};
}  // namespace header

namespace telemetry {
inline constexpr size_t min_size = 555;
inline constexpr Field<int8_t> viewed{12};  // A slot of the timings, or −1.
inline constexpr Field<uint8_t> flags{17};
inline constexpr uint8_t speed_limiter_bit = 1 << 3;
inline constexpr uint8_t handbrake_bit = 1 << 5;
inline constexpr Field<int16_t> oil_temp_c{18};
inline constexpr Field<uint16_t> oil_pressure_kpa{20};
inline constexpr Field<int16_t> water_temp_c{22};
inline constexpr Field<uint8_t> fuel_capacity_l{28};
inline constexpr Field<uint8_t> brake{29};
inline constexpr Field<uint8_t> throttle{30};
inline constexpr Field<uint8_t> clutch{31};
inline constexpr Field<float> fuel_share{32};
inline constexpr Field<float> speed_mps{36};
inline constexpr Field<uint16_t> rpm{40};
inline constexpr Field<uint16_t> max_rpm{42};
inline constexpr Field<int8_t> steering{44};
inline constexpr Field<uint8_t> gears{45};  // Low half: 0 neutral, 15 reverse.
inline constexpr Field<std::array<float, 3>> velocity_mps{76};
inline constexpr Field<std::array<float, 3>> angular_velocity{88};
inline constexpr Field<std::array<uint8_t, 4>> tyre_temp_c{176};
inline constexpr Field<std::array<uint8_t, 4>> tyre_wear{196};
inline constexpr Field<std::array<int16_t, 4>> brake_temp_c{208};
inline constexpr TextField compound{378, 40};
inline constexpr Field<std::array<float, 3>> position_m{542};
inline constexpr Field<uint8_t> brake_bias{554};
}  // namespace telemetry

namespace race {
inline constexpr size_t min_size = 308;
inline constexpr Field<float> track_length_m{44};
inline constexpr TextField location{48, 64};
inline constexpr TextField variation{112, 64};
inline constexpr TextField location_shown{176, 64};
inline constexpr TextField variation_shown{240, 64};
inline constexpr Field<uint16_t> length{304};  // Laps, or with `timed_bit` blocks of five minutes.
inline constexpr uint16_t timed_bit = 0x8000;
}  // namespace race

namespace names {
inline constexpr size_t min_size = 1136;
inline constexpr Entries drivers{16, 64, 16};  // Each part names the next sixteen slots.
inline constexpr TextField name{0, 64};
}  // namespace names

namespace timings {
inline constexpr size_t min_size = 1059;
inline constexpr Field<int8_t> car_count{12};
inline constexpr Field<uint32_t> field_version{13};  // Changes when cars join or leave.
inline constexpr Field<float> time_left{17};         // Negative when not timed, as are the gaps.
inline constexpr Field<float> gap_ahead_s{21};
inline constexpr Field<float> gap_behind_s{25};
inline constexpr Entries cars{33, 32, slot_count};
inline constexpr Field<uint16_t> local_slot{1057};
}  // namespace timings

namespace car {
inline constexpr Field<std::array<int16_t, 3>> position_m{0};
inline constexpr Field<uint16_t> lap_distance_m{12};
inline constexpr Field<uint8_t> place{14};
inline constexpr uint8_t in_use_bit = 0x80;
inline constexpr Field<uint8_t> pit{17};  // Low three bits: 0 on the track.
inline constexpr int in_garage = 4;
inline constexpr Field<uint16_t> vehicle{18};  // 0xFFFF for the player's own.
inline constexpr uint16_t vehicle_index_mask = 0x7FFF;
inline constexpr Field<uint8_t> state{20};  // Low three bits; those above `finished` are out.
inline constexpr int finished = 3;
inline constexpr uint8_t lap_invalid_bits = 0x88;  // Accounts differ on which of the two it is.
inline constexpr Field<uint8_t> lap{21};
inline constexpr Field<float> lap_time_s{22};  // Negative while no lap is timed.
}  // namespace car

namespace state {
inline constexpr size_t min_size = 24;
inline constexpr Field<uint8_t> states{14};  // Bits 0-2 the game's, 4-6 the session's.
inline constexpr Field<int8_t> air_temp_c{15};
inline constexpr Field<int8_t> track_temp_c{16};
inline constexpr Field<uint8_t> rain{17};
}  // namespace state

namespace lap_times {
inline constexpr size_t min_size = 1040;
inline constexpr Entries cars{16, 32, slot_count};
inline constexpr Field<float> best_lap_s{0};
inline constexpr Field<float> last_lap_s{4};
}  // namespace lap_times

// One packet type carries both the vehicles and, in a longer packet, their classes.
namespace vehicles {
inline constexpr size_t min_size = 1164;
inline constexpr Entries entries{12, 72, 16};
inline constexpr Field<uint16_t> index{0};
inline constexpr Field<uint32_t> class_id{4};
inline constexpr TextField name{8, 64};
}  // namespace vehicles

namespace classes {
inline constexpr size_t min_size = 1452;
inline constexpr Entries entries{12, 24, 60};
inline constexpr Field<uint32_t> id{0};
inline constexpr TextField name{4, 20};
}  // namespace classes

}  // namespace corvane::games::ams2
