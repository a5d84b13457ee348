/*
 * Writes the values of one GT7 packet into a normalised frame. The frame is updated in place: some
 * ranges of slots are first made absent, then a group of writers fills its slots by topic, and a
 * last pass removes infinities. Slots that neither a cleared range nor a writer covers keep what
 * they held before the call. Units are converted on the way, such as pedal bytes to percent and
 * km/h to m/s.
 */
#include "normalized/gt7_frame.h"

#include <algorithm>
#include <cmath>

namespace corvane::normalized {
namespace {

using protocol::Gt7Flag;
using protocol::Gt7Packet;
using protocol::PacketVariant;

// The slots up to and including `vehicle_category`; the 1 turns the last slot into a count. The
// final pass over infinities stops there.
constexpr size_t packet_slot_count = slot::vehicle_category + 1;

// Case matters: 'S' is sand and 's' is snow. An unlisted letter gives the code 0 for unknown, not
// an absent value.
Surface surface_of(char letter) {
  switch (letter) {
    case 'T':
      return Surface::tarmac;
    case 'C':
      return Surface::kerb;
    case 'D':
      return Surface::dirt;
    case 'G':
      return Surface::grass;
    case 'S':
      return Surface::sand;
    case 's':
      return Surface::snow;
    default:
      return Surface::unknown;
  }
}

// The game sends −1 for a figure that it does not have.
double unless_negative(int value) {
  return value < 0 ? no_value : value;
}

void write_chassis(const Gt7Packet& packet, NormalizedFrame& frame) {
  // Fills as many consecutive slots as the packet's array has elements, from the named one on.
  // This and the similar calls below rely on the catalogue keeping those channels side by side and
  // in the array's order.
  write_slots(frame, slot::motion_position_x, packet.position_m);
  write_slots(frame, slot::motion_velocity_x, packet.velocity_mps);
  write_slots(frame, slot::motion_pitch, packet.rotation);
  write_slots(frame, slot::motion_angular_velocity_x, packet.angular_velocity);
  frame[slot::vehicle_body_height] = packet.body_height_m;
  frame[slot::vehicle_speed] = std::abs(packet.speed_mps);
  frame[slot::vehicle_car_code] = packet.car_code;
  write_slots(frame, slot::tyres_fl_temperature, packet.tyre_temp_c);
  write_slots(frame, slot::tyres_fl_radius, packet.tyre_radius_m);
  write_slots(frame, slot::suspension_fl_height, packet.suspension_m);
  write_magnitudes(frame, slot::wheels_fl_angular_velocity, packet.wheel_rotation);
  write_slots(frame, slot::road_plane_x, packet.road_normal);
  frame[slot::road_plane_distance] = packet.road_distance_m;
}

void write_powertrain(const Gt7Packet& packet, NormalizedFrame& frame) {
  frame[slot::engine_rpm] = packet.rpm;
  // Takes 1 bar off the manifold pressure: 1.8 becomes a boost of 0.8, and 0.6 becomes -0.4. A car
  // without a turbo gets 0, not an absent value.
  frame[slot::engine_boost] = packet.has(Gt7Flag::has_turbo) ? packet.manifold_bar - 1.0 : 0.0;
  frame[slot::engine_oil_pressure] = packet.oil_pressure_bar;
  frame[slot::engine_water_temp] = packet.water_temp_c;
  frame[slot::engine_oil_temp] = packet.oil_temp_c;
  frame[slot::engine_alert_rpm_min] = packet.alert_rpm_min;
  frame[slot::engine_alert_rpm_max] = packet.alert_rpm_max;
  frame[slot::fuel_level] = packet.fuel_level;
  frame[slot::fuel_capacity] = packet.fuel_capacity;

  // The suggested gear sits above the low four bits: 0x42 gives 4.
  const int suggested_gear = packet.gears >> 4;
  frame[slot::transmission_gear] = packet.gear();
  frame[slot::transmission_suggested_gear] =
      suggested_gear == protocol::no_gear ? no_value : suggested_gear;
  // From km/h to m/s: 180 becomes 50.
  frame[slot::transmission_calc_max_speed] = packet.max_speed_kmh / 3.6;
  frame[slot::transmission_top_speed_raw] = packet.top_speed_ratio;
  write_slots(frame, slot::transmission_gear_ratio1, packet.gear_ratios);
  frame[slot::transmission_clutch_gearbox_rpm] = packet.gearbox_rpm;
  frame[slot::transmission_clutch_engagement] = packet.clutch_engagement * 100.0;
}

void write_controls(const Gt7Packet& packet, NormalizedFrame& frame) {
  // A byte of 51 becomes 20 % and 255 becomes 100 %; the raw channels keep the byte as it is.
  frame[slot::inputs_throttle] = byte_as_percent(packet.throttle);
  frame[slot::inputs_brake] = byte_as_percent(packet.brake);
  frame[slot::inputs_throttle_raw] = packet.throttle;
  frame[slot::inputs_brake_raw] = packet.brake;
  frame[slot::inputs_clutch] = packet.clutch * 100.0;

  // The flag channels stand in the order of their bits.
  for (size_t at = slot::flags_on_track; at <= slot::flags_tcs_active; ++at) {
    // The distance from the first flag's slot is the flag's number, so a channel inserted or moved
    // within this range would shift the flags behind it to wrong bits.
    frame[at] = flag_value(packet.has(static_cast<Gt7Flag>(at - slot::flags_on_track)));
  }
  // Has to follow the loop, which has just written this flag. `signed_gear` reads gear 0 with the
  // flag set as reverse, so neutral must clear it.
  if (packet.in_neutral()) {
    frame[slot::flags_in_gear] = 0;
  }
}

void write_event(const Gt7Packet& packet, NormalizedFrame& frame) {
  frame[slot::session_packet_id] = packet.packet_id;
  frame[slot::timing_lap_count] = packet.lap_count;
  frame[slot::timing_total_laps] = packet.total_laps;
  // A lap time of 0 counts as not set and becomes absent, whereas the grid position and car count
  // below lose only negative values.
  frame[slot::timing_best_lap] = lap_time_or_absent(packet.best_lap_ms);
  frame[slot::timing_last_lap] = lap_time_or_absent(packet.last_lap_ms);
  frame[slot::session_day_progression] = packet.time_of_day_ms;
  frame[slot::session_starting_grid_position] = unless_negative(packet.grid_position);
  frame[slot::session_pre_race_car_count] = unless_negative(packet.car_count);
}

void write_extensions(const Gt7Packet& packet, NormalizedFrame& frame) {
  // The comparisons rely on the order of the variants: a C packet passes all three tests, a B
  // packet only this one. For a smaller packet the skipped slots stay as `from_gt7_packet` left
  // them.
  if (packet.variant >= PacketVariant::b) {
    frame[slot::steering_wheel_rotation] = packet.steering_rad;
    frame[slot::steering_angular_velocity] = packet.steering_rate;
    frame[slot::motion_sway] = packet.sway;
    frame[slot::motion_heave] = packet.heave;
    frame[slot::motion_surge] = packet.surge;
  }
  if (packet.variant >= PacketVariant::tilde) {
    frame[slot::inputs_throttle_filtered] = byte_as_percent(packet.throttle_filtered);
    frame[slot::inputs_brake_filtered] = byte_as_percent(packet.brake_filtered);
    write_slots(frame, slot::extended_torque_vector_fl, packet.torque_vector);
    frame[slot::extended_energy_recovery] = packet.energy_recovery;
  }
  if (packet.variant >= PacketVariant::c) {
    for (size_t wheel = 0; wheel < wheel_count; ++wheel) {
      frame[slot::surface_fl + wheel] = code_value(surface_of(packet.surface[wheel]));
    }
    // 0 is kept here, unlike for the best and last lap, since a running lap starts at 0.
    frame[slot::timing_current_lap_time_game] = unless_negative(packet.lap_time_ms);
    write_slots(frame, slot::steering_wheel_angle_fl, packet.wheel_angle_rad);
    frame[slot::vehicle_wheelbase] = packet.wheelbase_m;
  }
}

}  // namespace

void from_gt7_packet(const Gt7Packet& packet, NormalizedFrame& frame) {
  // `last` is included, hence the 1 added to the end.
  const auto clear = [&](size_t first, size_t last) {
    std::fill(&frame[first], &frame[last] + 1, no_value);
  };
  // The ranges follow slot positions, so a channel that the catalogue gains between two ends is
  // cleared as well. Clearing comes before the writers, as it would otherwise wipe what they put
  // into these ranges.
  clear(slot::vehicle_car_name, slot::vehicle_manufacturer);
  clear(slot::steering_wheel_rotation, slot::fuel_percent);
  clear(slot::wheels_fl_linear_speed, slot::motion_g_vertical);

  write_chassis(packet, frame);
  write_powertrain(packet, frame);
  write_controls(packet, frame);
  write_event(packet, frame);
  write_extensions(packet, frame);
  // Runs after the writers so that it sees their results, and leaves the slots beyond the packet's
  // own untouched.
  drop_infinities(std::span(frame).first(packet_slot_count));
}

}  // namespace corvane::normalized
