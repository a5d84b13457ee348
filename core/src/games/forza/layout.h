#pragma once

#include <array>
#include <cstdint>

#include "protocol/wire.h"

// The world is left-handed; the car's own axes are x right, y up, z forwards.
namespace corvane::games::forza {

using protocol::Field;

inline constexpr size_t motorsport_7_size = 311;
inline constexpr size_t motorsport_2023_size = 331;
inline constexpr size_t horizon_size = 324;

namespace sled {
inline constexpr Field<int32_t> race_on{0};  // While 0, so is everything but the timestamp.
inline constexpr Field<uint32_t> timestamp_ms{4};
inline constexpr Field<float> max_rpm{8};
inline constexpr Field<float> rpm{16};
inline constexpr Field<std::array<float, 3>> acceleration_mps2{
    20};  // Car axes, as are the next two.
inline constexpr Field<std::array<float, 3>> velocity_mps{32};
inline constexpr Field<std::array<float, 3>> angular_velocity{44};
inline constexpr Field<std::array<float, 4>> wheel_rotation{100};
inline constexpr Field<int32_t> car_ordinal{212};
}  // namespace sled

namespace dash {
inline constexpr size_t motorsport_offset = 232;
inline constexpr size_t horizon_offset = 244;
inline constexpr size_t size = 79;
inline constexpr Field<std::array<float, 3>> position_m{0};
inline constexpr Field<float> speed_mps{12};
inline constexpr Field<std::array<float, 4>> tyre_temp_f{24};
inline constexpr Field<float> boost_psi{40};
inline constexpr Field<float> fuel_share{44};
inline constexpr Field<float> best_lap_s{52};
inline constexpr Field<float> last_lap_s{56};
inline constexpr Field<float> lap_time_s{60};
inline constexpr Field<float> race_time_s{64};
inline constexpr Field<uint16_t> laps_done{68};
inline constexpr Field<uint8_t> place{70};  // 0 outside a race.
inline constexpr Field<uint8_t> throttle{71};
inline constexpr Field<uint8_t> brake{72};
inline constexpr Field<uint8_t> clutch{73};
inline constexpr Field<uint8_t> handbrake{74};
inline constexpr Field<uint8_t> gear{75};  // 0 reverse, 11 neutral.
inline constexpr Field<int8_t> steering{76};
}  // namespace dash

// Motorsport 2023 only.
namespace tail {
inline constexpr Field<std::array<float, 4>> tyre_wear{311};
inline constexpr Field<int32_t> track_ordinal{327};  // 0 is a real track.
}  // namespace tail

}  // namespace corvane::games::forza
