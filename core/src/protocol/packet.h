#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "protocol/cipher.h"
#include "protocol/packet_variant.h"

namespace corvane::protocol {

// Bits of `Gt7Packet::flags`.
enum class Gt7Flag : uint8_t {
  on_track,
  paused,
  loading,
  in_gear,
  has_turbo,
  rev_limit_alert,
  handbrake,
  lights,
  high_beam,
  low_beam,
  asm_active,
  tcs_active,
};

// In either half of `Gt7Packet::gears`: neutral, or no suggestion.
inline constexpr uint8_t no_gear = 15;

// One GT7 packet, value for value as sent. Fields beyond its variant keep their defaults. The world
// is right-handed with y up; wheels are front left, front right, rear left, rear right.
struct Gt7Packet {
  using Vector = std::array<float, 3>;
  using Wheels = std::array<float, 4>;

  PacketVariant variant = PacketVariant::a;

  Vector position_m{};
  Vector velocity_mps{};
  std::array<float, 4> rotation{};  // Quaternion x, y, z, w; the car looks along its −z.
  Vector angular_velocity{};        // rad/s; y is positive in a left-hand turn.
  float body_height_m = 0;
  float rpm = 0;
  float fuel_level = 0;
  float fuel_capacity = 0;  // 0 in an electric car.
  float speed_mps = 0;
  float manifold_bar = 0;  // Absolute.
  float oil_pressure_bar = 0;
  float water_temp_c = 0;
  float oil_temp_c = 0;
  Wheels tyre_temp_c{};
  int32_t packet_id = 0;  // Rises 60 times a second.
  int16_t lap_count = 0;  // 0 before the first crossing, −1 outside an event.
  int16_t total_laps = 0;
  int32_t best_lap_ms = -1;
  int32_t last_lap_ms = -1;
  int32_t time_of_day_ms = 0;
  int16_t grid_position = -1;
  int16_t car_count = -1;
  uint16_t alert_rpm_min = 0;
  uint16_t alert_rpm_max = 0;
  uint16_t max_speed_kmh = 0;
  uint16_t flags = 0;
  uint8_t gears = 0;  // Low half: the gear, 0 for reverse. High half: the suggested gear.
  uint8_t throttle = 0;
  uint8_t brake = 0;
  Vector road_normal{};
  float road_distance_m = 0;
  Wheels wheel_rotation{};  // rad/s; the sign has changed between game versions.
  Wheels tyre_radius_m{};
  Wheels suspension_m{};
  float clutch = 0;
  float clutch_engagement = 0;
  float gearbox_rpm = 0;
  float top_speed_ratio = 0;
  std::array<float, 8> gear_ratios{};
  int32_t car_code = 0;

  // Variant B and up.
  float steering_rad = 0;  // Positive to the left.
  float steering_rate = 0;
  float sway = 0;  // m/s², as are the next two.
  float heave = 0;
  float surge = 0;

  // Variant ~ and up.
  uint8_t throttle_filtered = 0;
  uint8_t brake_filtered = 0;
  Wheels torque_vector{};
  float energy_recovery = 0;

  // Variant C.
  std::array<char, 4> surface{};  // A letter per wheel.
  int32_t lap_time_ms = -1;
  std::array<float, 2> wheel_angle_rad{};
  float wheelbase_m = 0;
  std::array<char, 4> category{};

  bool has(Gt7Flag flag) const { return (flags >> static_cast<unsigned>(flag) & 1U) != 0; }
  void set(Gt7Flag flag, bool on);

  // On track, and neither paused nor loading.
  bool driving() const {
    return has(Gt7Flag::on_track) && !has(Gt7Flag::paused) && !has(Gt7Flag::loading);
  }

  bool in_neutral() const { return (gears & 0x0F) == no_gear; }

  // 0 for both reverse and neutral.
  uint8_t gear() const { return in_neutral() ? 0 : gears & 0x0F; }

  bool operator==(const Gt7Packet&) const = default;
};

// Reads decrypted bytes. Fails when they are too few for the variant or lack the magic number.
Result<Gt7Packet> parse_packet(PacketVariant variant, ByteView plain);

// The same, into `packet`, for a reader that keeps its packets in place. Fields beyond the variant
// keep what they held. False where `parse_packet` fails; `packet` is then left as it was.
bool read_packet(PacketVariant variant, ByteView plain, Gt7Packet& packet);

// The plain bytes of a packet, in the layout of its variant.
PacketBytes write_packet(const Gt7Packet& packet);

// The car's category, such as "GR3"; nothing when the packet names none.
std::optional<std::string> code_text(const Gt7Packet& packet);

}  // namespace corvane::protocol
