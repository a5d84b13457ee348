/*
 * Converts between a packet's plain bytes and Gt7Packet. A single table of offsets,
 * for_each_field, drives both directions: read_fields and write_packet each pass it a function
 * that copies one member. Both ways of reading first go through the same check of length and magic
 * number, so the table is only applied to bytes that are long enough.
 */
#include "protocol/packet.h"

#include <type_traits>

#include "protocol/wire.h"

namespace corvane::protocol {
namespace {

constexpr Field<uint32_t> magic_field{0};

// The layout: calls `field(offset, member)` for every member that the packet's variant carries.
template <typename Packet, typename Visit>
void for_each_field(Packet& packet, Visit field) {
  // A member's type sets how many bytes are copied: three floats from 4 end at 16, where the next
  // begins. Changing a type in Gt7Packet therefore changes the layout.
  field(4, packet.position_m);
  field(16, packet.velocity_mps);
  field(28, packet.rotation);
  field(44, packet.angular_velocity);
  field(56, packet.body_height_m);
  field(60, packet.rpm);
  // Bytes 64 to 67 are passed over, because the cipher's seed travels there.
  field(68, packet.fuel_level);
  field(72, packet.fuel_capacity);
  field(76, packet.speed_mps);
  field(80, packet.manifold_bar);
  field(84, packet.oil_pressure_bar);
  field(88, packet.water_temp_c);
  field(92, packet.oil_temp_c);
  field(96, packet.tyre_temp_c);
  field(112, packet.packet_id);
  field(116, packet.lap_count);
  field(118, packet.total_laps);
  field(120, packet.best_lap_ms);
  field(124, packet.last_lap_ms);
  field(128, packet.time_of_day_ms);
  field(132, packet.grid_position);
  field(134, packet.car_count);
  field(136, packet.alert_rpm_min);
  field(138, packet.alert_rpm_max);
  field(140, packet.max_speed_kmh);
  field(142, packet.flags);
  field(144, packet.gears);
  field(145, packet.throttle);
  field(146, packet.brake);
  field(148, packet.road_normal);
  field(160, packet.road_distance_m);
  field(164, packet.wheel_rotation);
  field(180, packet.tyre_radius_m);
  field(196, packet.suspension_m);
  // The suspension ends at 212; the 32 bytes up to here are not read, and are written as zeros.
  field(244, packet.clutch);
  field(248, packet.clutch_engagement);
  field(252, packet.gearbox_rpm);
  field(256, packet.top_speed_ratio);
  field(260, packet.gear_ratios);
  field(292, packet.car_code);
  // The variants build on each other, so these comparisons need the enumerators in the order a, b,
  // tilde, c.
  if (packet.variant >= PacketVariant::b) {
    field(296, packet.steering_rad);
    field(300, packet.steering_rate);
    field(304, packet.sway);
    field(308, packet.heave);
    field(312, packet.surge);
  }
  if (packet.variant >= PacketVariant::tilde) {
    field(316, packet.throttle_filtered);
    field(317, packet.brake_filtered);
    field(320, packet.torque_vector);
    field(336, packet.energy_recovery);
  }
  if (packet.variant >= PacketVariant::c) {
    field(344, packet.surface);
    field(348, packet.lap_time_ms);
    field(352, packet.wheel_angle_rad);
    field(360, packet.wheelbase_m);
    field(364, packet.category);
  }
}

}  // namespace

void Gt7Packet::set(Gt7Flag flag, bool on) {
  // The enumerator is the bit's number: `loading` is 2, so its bit is 4. Clearing it in flags of 5
  // leaves 1, `on_track` alone.
  const unsigned bit = 1U << static_cast<unsigned>(flag);
  flags = static_cast<uint16_t>(on ? flags | bit : flags & ~bit);
}

namespace {

std::string_view unreadable(PacketVariant variant, ByteView plain) {
  // The length comes first, so that the magic number and every field of the variant lie inside the
  // view. Extra bytes at the end are accepted.
  if (plain.size() < format_of(variant).size) {
    return "the GT7 packet is too short";
  }
  if (WireReader(plain)[magic_field] != packet_magic) {
    return "not a GT7 packet";
  }
  // Empty means readable.
  return {};
}

void read_fields(PacketVariant variant, ByteView plain, Gt7Packet& packet) {
  const WireReader wire(plain);
  // Must be set before the walk, which reads it to decide which fields to visit.
  packet.variant = variant;
  for_each_field(packet,
                 [&]<typename T>(size_t offset, T& member) { member = wire[Field<T>{offset}]; });
}

}  // namespace

Result<Gt7Packet> parse_packet(PacketVariant variant, ByteView plain) {
  if (const std::string_view fault = unreadable(variant, plain); !fault.empty()) {
    return fail(std::string(fault));
  }
  // A new packet, so fields beyond the variant have their defaults and not an earlier packet's
  // values.
  Gt7Packet packet;
  read_fields(variant, plain, packet);
  return packet;
}

bool read_packet(PacketVariant variant, ByteView plain, Gt7Packet& packet) {
  // Checked before anything is written, which is what leaves `packet` untouched on failure.
  if (!unreadable(variant, plain).empty()) {
    return false;
  }
  read_fields(variant, plain, packet);
  return true;
}

PacketBytes write_packet(const Gt7Packet& packet) {
  // The variant fixes the length of `bytes()`, and the buffer starts zeroed, so gaps in the layout
  // go out as zeros.
  PacketBytes plain{.variant = packet.variant};
  const WireWriter wire(plain.bytes());
  // Written separately, as the table starts at offset 4.
  wire.set(magic_field, packet_magic);
  for_each_field(packet, [&]<typename T>(size_t offset, const T& member) {
    wire.set(Field<T>{offset}, member);
  });
  return plain;
}

std::optional<std::string> code_text(const Gt7Packet& packet) {
  std::string text;
  // Four letters may fill the array with no zero after them, so the loop is bounded by the array.
  // 'G', 'R', '3', 0 gives "GR3"; a leading zero, as in variants without the field, gives nothing.
  for (const char letter : packet.category) {
    if (letter == '\0') {
      break;
    }
    // Skips spaces, control characters and bytes outside ASCII, but goes on to the letters after
    // them.
    if (letter >= '!' && letter <= '~') {
      text += letter;
    }
  }
  return text.empty() ? std::nullopt : std::optional(text);
}

}  // namespace corvane::protocol
