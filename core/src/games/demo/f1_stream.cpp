/*
 * Encodes the F1 demo as binary datagrams. `next_frame` advances the demo by one sample, keeps the
 * sample and the standings as members, and then runs the add functions, which read those members
 * and append packets to `datagrams_` through `add_packet`. Motion, laps, status and telemetry go
 * out in every frame, the slow packets in one of thirty, and the history when the lap counter
 * changes. Cars are addressed by their place on the grid, which is the same in all packets.
 */
#include "games/demo/f1_stream.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane::games {
namespace {

using namespace f1;  // NOLINT(google-build-using-namespace): this file is that layout, in reverse.
using normalized::NormalizedFrame;
using protocol::WireWriter;

// Twice a second, at 60 frames a second.
constexpr uint64_t frames_per_slow_packet = 30;
constexpr uint8_t race_session = 15;
constexpr uint8_t custom_team = 104;
constexpr uint8_t on_track_status = 4;
constexpr uint8_t soft_compound = 16;
constexpr uint8_t medium_compound = 17;

// Whole numbers are rounded, and an absent value is sent as 0.
template <typename T>
T on_wire(double value) {
  // Rounding comes before the narrowing, so 99.6 is sent as 100 and not cut to 99.
  if constexpr (std::integral<T>) {
    return saturate<T>(std::round(value));
  } else {
    return static_cast<T>(finite_or(value, 0));
  }
}

// The field's type picks the conversion, so callers can pass the frame's doubles for whole and
// fractional fields alike.
template <typename T>
void put(const WireWriter& wire, Field<T> field, double value) {
  wire.set(field, on_wire<T>(value));
}

// Fills an array from consecutive slots; one of four is taken to hold the wheels.
template <typename T, size_t N>
void put_slots(const WireWriter& wire, Field<std::array<T, N>> field, const NormalizedFrame& frame,
               size_t first, double scale = 1) {
  std::array<T, N> values{};
  for (size_t i = 0; i < N; ++i) {
    values[i] = on_wire<T>(frame[first + i] * scale);
  }
  // The frame has the front axle first and the packets the rear one. An array of four that holds
  // something other than wheels must not go through here, as its halves would be exchanged.
  if constexpr (N == normalized::wheel_count) {
    values = swap_axles(values);
  }
  wire.set(field, values);
}

// The gap is split over two fields: 61,500 ms becomes 1 minute and 1,500 ms.
void put_gap(const WireWriter& wire, lap::Gap gap, double time_ms) {
  put(wire, gap.minutes, std::floor(time_ms / 60'000));
  put(wire, gap.ms, std::fmod(time_ms, 60'000));
}

// Flags other than yellow and green go out as none; the end of the race is told by the event
// packet in `next_frame`.
status::Flag car_flag(normalized::RaceFlag flag) {
  if (flag == normalized::RaceFlag::yellow) {
    return status::Flag::yellow;
  }
  return flag == normalized::RaceFlag::green ? status::Flag::green : status::Flag::none;
}

}  // namespace

F1Stream::F1Stream(uint64_t session_uid, int race_laps)
    : session_uid_(session_uid), demo_(GameId::f1, race_laps) {}

std::vector<Bytes> F1Stream::next_frame() {
  // Must be read before the new sample replaces the old one, or no lap change would be noticed.
  const int32_t lap_before = sample_.input.lap_count;
  sample_ = demo_.next_sample();
  // In grid order, entry `i` is the same car as `cars()[i]`, which the add functions below depend
  // on.
  standings_ = demo_.race().standings_in_grid_order();
  if (sample_.input.lap_count != lap_before) {
    // Going from lap 1 to 2 grows the list from 0 to 1 with the time just driven. The first
    // crossing of the line gives size 0, and so does a new race, where the counter returns to 0
    // and the -1 is saturated, which clears the old race's laps.
    lap_times_ms_.resize(saturate<size_t>(sample_.input.lap_count - 1), sample_.input.last_lap_ms);
    add_history();
    // Inside the lap change, so the event is sent once, with the crossing that ends the race, and
    // not in the frames after it.
    if (demo_.race().player().finished()) {
      add_packet(PacketId::event).set(event::code, "CHQF");
    }
  }
  // The counter is already 1 after the first sample, so the very first frame carries the slow
  // packets, then the 31st and so on.
  if (demo_.samples_made() % frames_per_slow_packet == 1) {
    add_session();
    add_participants();
    add_setup();
    add_damage();
  }
  add_motion();
  add_laps();
  add_status();
  add_telemetry();
  // Hands the datagrams over and leaves the member empty for the next frame.
  return std::exchange(datagrams_, {});
}

// Appends a datagram of the size fixed for `id`, fills in its header and returns a writer for the
// rest. The header uses `sample_`, so the demo must have been advanced first.
WireWriter F1Stream::add_packet(PacketId id) {
  const WireWriter packet(datagrams_.emplace_back(packet_sizes[static_cast<size_t>(id)]));
  packet.set(header::format, format_2025);
  packet.set(header::year, format_2025 % 100);
  packet.set(header::id, id);
  // The first race has the given id and the second the next one up, so a receiver can tell the
  // races apart.
  packet.set(header::session_uid, session_uid_ + static_cast<uint64_t>(demo_.race().number() - 1));
  put(packet, header::session_time_s, sample_.game_time_ms.value_or(0) / 1000);
  packet.set(header::overall_frame, static_cast<uint32_t>(demo_.samples_made()));
  packet.set(header::player, static_cast<uint8_t>(demo_.race().player_index()));
  return packet;
}

void F1Stream::add_session() {
  const NormalizedFrame& frame = sample_.values;
  const WireWriter packet = add_packet(PacketId::session);
  packet.set(session::type, race_session);
  packet.set(session::track, -1);
  put(packet, session::track_length_m, Circuit::demo().length_m());
  put(packet, session::total_laps, frame[slot::timing_total_laps]);
  put(packet, session::time_left_s, frame[slot::session_time_remaining] / 1000);
  put(packet, session::air_temp_c, frame[slot::session_air_temperature]);
  put(packet, session::track_temp_c, frame[slot::session_track_temperature]);

  // These go with the consecutive slots from `weather_rain` on: entry 1 is 10 minutes and takes
  // the chance of rain in 10 minutes.
  constexpr std::array<uint8_t, 3> forecast_minutes{0, 10, 30};
  packet.set(session::forecast_count, forecast_minutes.size());
  for (size_t i = 0; i < forecast_minutes.size(); ++i) {
    const WireWriter entry = packet.entry(session::forecasts, i);
    entry.set(forecast::session_type, race_session);
    entry.set(forecast::minutes, forecast_minutes[i]);
    put(entry, forecast::rain_pct, frame[slot::weather_rain + i]);
  }
}

void F1Stream::add_participants() {
  const WireWriter packet = add_packet(PacketId::participants);
  packet.set(participant::active_count, static_cast<uint8_t>(standings_.size()));
  for (size_t car = 0; car < standings_.size(); ++car) {
    const WireWriter entry = packet.entry(participant::cars, car);
    entry.set(participant::name, standings_[car].name);
    // Rivals go round the teams 0 to 9, so cars 3 and 13 share team 3.
    entry.set(participant::team,
              standings_[car].player ? custom_team : static_cast<uint8_t>(car % 10));
    // A missing or unreadable number is sent as 0.
    entry.set(participant::race_number,
              parse_number<uint8_t>(standings_[car].number.value_or("")).value_or(0));
  }
}

void F1Stream::add_setup() {
  const WireWriter entry =
      add_packet(PacketId::setup).entry(setup::cars, demo_.race().player_index());
  for (const auto& [key, offset, fractional] : setup::values) {
    // Looked up by name, so the two tables may differ in order, but each key of `setup::values`
    // must exist in `demo_setup`.
    const double value = std::ranges::find(demo_setup(), key, &SetupItem::key)->value;
    // A value such as the camber of -3.5 needs the float; a byte would lose its sign and its
    // fraction.
    if (fractional) {
      put(entry, Field<float>{offset}, value);
    } else {
      put(entry, Field<uint8_t>{offset}, value);
    }
  }
}

// Sends all laps of the race again each time, so a receiver that missed an earlier packet catches
// up with the next.
void F1Stream::add_history() {
  const WireWriter packet = add_packet(PacketId::history);
  packet.set(history::car, static_cast<uint8_t>(demo_.race().player_index()));
  for (size_t lap = 0; lap < lap_times_ms_.size(); ++lap) {
    put(packet.entry(history::laps, lap), history::lap_time_ms, lap_times_ms_[lap]);
    // An exact comparison, which works as long as both sides hold the same whole milliseconds. Of
    // two equal best laps the later one is named, and laps count from 1.
    if (lap_times_ms_[lap] == sample_.values[slot::timing_best_lap]) {
      packet.set(history::best_lap_number, saturate<uint8_t>(lap + 1));
    }
  }
}

void F1Stream::add_motion() {
  const NormalizedFrame& frame = sample_.values;
  const WireWriter packet = add_packet(PacketId::motion);
  for (size_t car = 0; car < standings_.size(); ++car) {
    const LinePoint& place = demo_.race().cars()[car].state().place;
    packet.entry(motion::cars, car)
        .set(motion::position_m,
             {on_wire<float>(place.x), on_wire<float>(place.y), on_wire<float>(place.z)});
  }
  // The rivals get only a position; speed and forces are known for the player's car alone, as the
  // frame describes no other.
  const WireWriter own = packet.entry(motion::cars, demo_.race().player_index());
  put_slots(own, motion::velocity_mps, frame, slot::motion_velocity_x);
  // This field counts to the left and the frame to the right, so 1.5 g becomes -1.5.
  put(own, motion::g_left, -frame[slot::motion_g_lateral]);
  put(own, motion::g_forward, frame[slot::motion_g_longitudinal]);
  put(own, motion::g_up, frame[slot::motion_g_vertical]);

  // `packet` and `own` must not be used from here on, as a new packet ends their validity.
  const WireWriter extended = add_packet(PacketId::motion_ex);
  put_slots(extended, motion_ex::wheel_speed_mps, frame, slot::wheels_fl_linear_speed);
  put_slots(extended, motion_ex::slip_ratio, frame, slot::tyres_fl_slip);
  put_slots(extended, motion_ex::angular_velocity, frame, slot::motion_angular_velocity_x);
}

void F1Stream::add_laps() {
  const WireWriter packet = add_packet(PacketId::lap);
  packet.set(lap::ghost_cars, {255, 255});
  for (size_t index = 0; index < standings_.size(); ++index) {
    const SimulatedCar& simulated = demo_.race().cars()[index];
    const CarState& car = simulated.state();
    const WireWriter entry = packet.entry(lap::cars, index);
    // As in the game, the run up to the line is already lap 1, and the flag raises no counter.
    put(entry, lap::number, std::clamp(car.lap, 1, simulated.plan().laps));
    entry.set(lap::result, simulated.finished() ? lap::Result::finished : lap::Result::active);
    // On the run up to the line, the place on the circuit would read as nearly a full lap; the
    // race distance is counted from the line instead.
    put(entry, lap::lap_distance_m, car.lap == 0 ? car.distance_m : car.place.distance_m);
    put(entry, lap::total_distance_m, car.distance_m);
    put(entry, lap::lap_time_ms, std::floor(car.lap_time_ms));
    put(entry, lap::last_lap_ms, car.last_lap_ms);
    put(entry, lap::position, standings_[index].position);
    // A car without a gap, such as the leader, is sent with 0.
    put_gap(entry, lap::to_leader, standings_[index].gap_ms.value_or(0));
    put_gap(entry, lap::to_car_ahead, standings_[index].interval_ms.value_or(0));
    entry.set(lap::pit, car.in_pit_lane ? 1 : 0);
    put(entry, lap::pit_stops, car.pit_stops);
    entry.set(lap::driver_status, on_track_status);
  }
}

void F1Stream::add_status() {
  const NormalizedFrame& frame = sample_.values;
  const WireWriter packet = add_packet(PacketId::status);
  for (size_t index = 0; index < standings_.size(); ++index) {
    const CarState& car = demo_.race().cars()[index].state();
    const WireWriter entry = packet.entry(status::cars, index);
    // The compound follows from the stops alone: soft up to the first stop, medium after it.
    entry.set(status::compound, car.pit_stops == 0 ? soft_compound : medium_compound);
    put(entry, status::tyre_age_laps, car.tyre_age_laps);
  }
  const WireWriter own = packet.entry(status::cars, demo_.race().player_index());
  put(own, status::traction_control, frame[slot::car_tc_level]);
  put(own, status::abs, frame[slot::car_abs_level]);
  put(own, status::fuel_mix, frame[slot::car_engine_map]);
  put(own, status::brake_bias_pct, frame[slot::car_brake_bias]);
  put(own, status::pit_limiter, frame[slot::flags_pit_limiter]);
  put(own, status::fuel_kg, frame[slot::fuel_level]);
  put(own, status::fuel_capacity_kg, frame[slot::fuel_capacity]);
  put(own, status::fuel_surplus_laps, frame[slot::fuel_surplus_laps]);
  put(own, status::max_rpm, frame[slot::engine_alert_rpm_max]);
  put(own, status::drs_allowed, frame[slot::flags_drs_allowed]);
  // The frame holds the charge in percent and the packet in joules.
  put(own, status::ers_energy_j, frame[slot::hybrid_ers_store] * status::ers_joules_per_pct);
  put(own, status::ers_mode, frame[slot::hybrid_ers_mode]);
  own.set(status::flag, car_flag(demo_.race().flag()));
}

void F1Stream::add_damage() {
  const NormalizedFrame& frame = sample_.values;
  const WireWriter own =
      add_packet(PacketId::damage).entry(damage::cars, demo_.race().player_index());
  put_slots(own, damage::tyre_wear_pct, frame, slot::tyres_fl_wear);
  // The array is filled from the front left wing on, so its parts must be in the order of the
  // damage slots.
  put_slots(own, damage::bodywork_pct, frame, slot::damage_front_wing_left);
  put(own, damage::engine_pct, frame[slot::damage_engine_wear]);
  put(own, damage::gearbox_pct, frame[slot::damage_gearbox_wear]);
}

void F1Stream::add_telemetry() {
  const NormalizedFrame& frame = sample_.values;
  const WireWriter packet = add_packet(PacketId::telemetry);
  // Belongs to the packet and not to a car's entry; without a suggestion it is 0.
  put(packet, telemetry::suggested_gear, frame[slot::transmission_suggested_gear]);
  const WireWriter own = packet.entry(telemetry::cars, demo_.race().player_index());
  put(own, telemetry::speed_kmh, frame[slot::vehicle_speed] * 3.6);
  // Turns the percent of `write_controls` back into a share, 50 into 0.5; the clutch stays in
  // percent.
  put(own, telemetry::throttle, frame[slot::inputs_throttle] / 100);
  put(own, telemetry::steering, frame[slot::inputs_steering]);
  put(own, telemetry::brake, frame[slot::inputs_brake] / 100);
  put(own, telemetry::clutch_pct, frame[slot::inputs_clutch]);
  put(own, telemetry::gear, frame[slot::transmission_gear]);
  put(own, telemetry::rpm, frame[slot::engine_rpm]);
  put(own, telemetry::drs_open, frame[slot::flags_drs_active]);
  put(own, telemetry::rev_lights_pct, frame[slot::engine_rev_lights]);
  put_slots(own, telemetry::brake_temp_c, frame, slot::brakes_fl_temperature);
  put_slots(own, telemetry::tyre_temp_c, frame, slot::tyres_fl_temperature);
  put_slots(own, telemetry::tyre_pressure_psi, frame, slot::tyres_fl_pressure, 1 / kpa_per_psi);

  // The demo knows only tarmac and kerb, which the game numbers 0 and 1.
  Wheels<uint8_t> surfaces{};
  // Done by hand, as `put_slots` can scale but not subtract: the frame's 1 and 2 become 0 and 1,
  // and the axles are then swapped as there.
  for (size_t wheel = 0; wheel < surfaces.size(); ++wheel) {
    surfaces[wheel] = on_wire<uint8_t>(frame[slot::surface_fl + wheel] - 1);
  }
  own.set(telemetry::surface, swap_axles(surfaces));
}

}  // namespace corvane::games
