/*
 * Turns F1 datagrams into normalized samples. F1Decoder checks each datagram and hands it to the
 * reader of the current session, which keeps packets by kind. Only a telemetry packet yields a
 * sample: its values are merged with what the other kinds last brought, so a part may be slightly
 * older than the telemetry or still absent. A new session id replaces the reader and all its
 * state, so nothing carries over from one session to the next.
 */
#include "games/f1/decoder.h"

#include <algorithm>
#include <cmath>

#include "base/json.h"
#include "games/f1/packets.h"
#include "games/f1/standings.h"
#include "games/lap_line.h"
#include "games/setup_item.h"

namespace corvane::games::f1 {
namespace {

using normalized::code_value;
using normalized::flag_value;
using normalized::NormalizedFrame;
using normalized::RaceFlag;
using normalized::write_slots;
using protocol::WireReader;

void write_telemetry(const WireReader& car, NormalizedFrame& frame) {
  frame[slot::vehicle_speed] = car[telemetry::speed_kmh] / 3.6;
  frame[slot::inputs_throttle] = car[telemetry::throttle] * 100.0;
  frame[slot::inputs_brake] = car[telemetry::brake] * 100.0;
  frame[slot::inputs_clutch] = car[telemetry::clutch_pct];
  frame[slot::inputs_steering] = car[telemetry::steering];
  write_gear(frame, car[telemetry::gear]);
  frame[slot::engine_rpm] = car[telemetry::rpm];
  frame[slot::engine_rev_lights] = car[telemetry::rev_lights_pct];
  frame[slot::flags_drs_active] = flag_value(car[telemetry::drs_open] != 0);
  // The frame's wheel slots begin with the front left, so the per-wheel arrays pass through
  // swap_axles() before they are written.
  write_slots(frame, slot::brakes_fl_temperature, swap_axles(car[telemetry::brake_temp_c]));
  write_slots(frame, slot::tyres_fl_temperature, swap_axles(car[telemetry::tyre_temp_c]));
  write_slots(frame, slot::tyres_fl_pressure, swap_axles(car[telemetry::tyre_pressure_psi]),
              kpa_per_psi);
  const auto surfaces = swap_axles(car[telemetry::surface]);
  for (size_t wheel = 0; wheel < surfaces.size(); ++wheel) {
    frame[slot::surface_fl + wheel] = code_value(surface(surfaces[wheel]));
  }
}

void write_motion(const WireReader& car, NormalizedFrame& frame) {
  write_slots(frame, slot::motion_position_x, car[motion::position_m]);
  write_slots(frame, slot::motion_velocity_x, car[motion::velocity_mps]);
  // The packet counts acceleration to the left as positive and the frame to the right.
  frame[slot::motion_g_lateral] = -car[motion::g_left];
  frame[slot::motion_g_longitudinal] = car[motion::g_forward];
  frame[slot::motion_g_vertical] = car[motion::g_up];
}

// Takes the whole packet, as these values belong to one car and are not listed per car.
void write_motion_ex(const WireReader& packet, NormalizedFrame& frame) {
  normalized::write_magnitudes(frame, slot::wheels_fl_linear_speed,
                               swap_axles(packet[motion_ex::wheel_speed_mps]));
  write_slots(frame, slot::tyres_fl_slip, swap_axles(packet[motion_ex::slip_ratio]));
  write_slots(frame, slot::motion_angular_velocity_x, packet[motion_ex::angular_velocity]);
}

void write_status(const WireReader& car, NormalizedFrame& frame) {
  frame[slot::car_tc_level] = car[status::traction_control];
  frame[slot::car_abs_level] = car[status::abs];
  frame[slot::car_engine_map] = car[status::fuel_mix];
  frame[slot::car_brake_bias] = car[status::brake_bias_pct];
  frame[slot::flags_pit_limiter] = flag_value(car[status::pit_limiter] != 0);
  frame[slot::flags_drs_allowed] = flag_value(car[status::drs_allowed] != 0);
  frame[slot::fuel_level] = car[status::fuel_kg];
  frame[slot::fuel_capacity] = car[status::fuel_capacity_kg];
  frame[slot::fuel_surplus_laps] = car[status::fuel_surplus_laps];
  frame[slot::engine_alert_rpm_max] = car[status::max_rpm];
  frame[slot::hybrid_ers_store] = car[status::ers_energy_j] / status::ers_joules_per_pct;
  frame[slot::hybrid_ers_mode] = car[status::ers_mode];
}

void write_damage(const WireReader& car, NormalizedFrame& frame) {
  write_slots(frame, slot::tyres_fl_wear, swap_axles(car[damage::tyre_wear_pct]));
  write_slots(frame, slot::damage_front_wing_left, car[damage::bodywork_pct]);
  frame[slot::damage_engine_wear] = car[damage::engine_pct];
  frame[slot::damage_gearbox_wear] = car[damage::gearbox_pct];
}

// Finds the forecast for this kind of session at exactly `in_minutes`; the first match wins. With
// entries for 0, 5 and 15 minutes, a request for 10 gives no_value and not a neighbour's figure.
// The count comes from the packet, so entries that turn out empty are skipped.
double rain_chance(const WireReader& packet, int in_minutes) {
  for (size_t i = 0; i < packet[session::forecast_count]; ++i) {
    const WireReader entry = packet.entry(session::forecasts, i);
    if (!entry.empty() && entry[forecast::session_type] == packet[session::type] &&
        entry[forecast::minutes] == in_minutes) {
      return entry[forecast::rain_pct];
    }
  }
  return no_value;
}

void write_session(const WireReader& packet, NormalizedFrame& frame) {
  const bool race = session_type(packet[session::type]) == SessionType::race;
  // Only a race has a set number of laps; other sessions report 0.
  frame[slot::timing_total_laps] = race ? packet[session::total_laps] : 0;
  frame[slot::session_time_remaining] = packet[session::time_left_s] * 1000.0;
  frame[slot::session_air_temperature] = packet[session::air_temp_c];
  frame[slot::session_track_temperature] = packet[session::track_temp_c];
  frame[slot::weather_rain] = rain_chance(packet, 0);
  frame[slot::weather_rain_in10] = rain_chance(packet, 10);
  frame[slot::weather_rain_in30] = rain_chance(packet, 30);
}

void write_participants(const WireReader& packet, NormalizedFrame& frame) {
  frame[slot::race_car_count] = packet[participant::active_count];
}

// The player's setup as the JSON text of `meta_key::car_setup`; empty when the game hides it.
std::string setup_text(const WireReader& car) {
  // A setup of nothing but zero bytes counts as hidden. The test also holds for a reader without
  // bytes, so a missing entry gives an empty text too.
  if (std::ranges::all_of(car.bytes(), [](uint8_t byte) { return byte == 0; })) {
    return {};
  }
  std::vector<SetupItem> items;
  // The table tells for each value where it lies and whether to read it as a float or as a single
  // byte.
  for (const auto& [key, offset, fractional] : setup::values) {
    // Rounded, so that a toe of 0.05 does not read 0.05000000074505806.
    const double value =
        fractional ? round_to<double>(car[Field<float>{offset}], 4) : car[Field<uint8_t>{offset}];
    // JSON has no way to write infinity or NaN, so such values are left out.
    if (std::isfinite(value)) {
      items.push_back({std::string(key), value});
    }
  }
  return json::write(items);
}

// All that is known of one game session.
class SessionReader {
 public:
  void read(const WireReader& packet, std::vector<Sample>& samples) {
    // Kept before anything else, because the samples made later draw on the stored packets and not
    // on this reader.
    packets_.keep(packet);
    const size_t player = packet[header::player];
    switch (packet[header::id]) {
      case PacketId::event:
        note_event(packet[event::code]);
        break;
      case PacketId::setup:
        // Converted once on arrival and then added to each sample.
        setup_ = setup_text(packet.entry(setup::cars, player));
        break;
      case PacketId::lap:
        // Goes into samples as timing_sample. Telemetry samples that reuse the same lap packet
        // carry the same number, which tells repeated timing from fresh timing.
        ++lap_packets_;
        break;
      case PacketId::telemetry:
        // The index comes from the packet and may name no car, in which case there is no sample.
        if (player < car_count) {
          samples.push_back(make_sample(packet, player));
        }
        break;
      default:
        break;
    }
  }

 private:
  // A flag set here holds until one of the clearing codes arrives or flag_for() lifts a red one.
  // Other codes leave it as it is.
  void note_event(std::string_view code) {
    if (code == "CHQF") {
      race_control_ = RaceFlag::checkered;
    } else if (code == "RDFL") {
      race_control_ = RaceFlag::red;
    } else if (code == "LGOT" || code == "FLBK") {
      race_control_.reset();
    }
  }

  Sample make_sample(const WireReader& packet, size_t player) {
    Sample sample;
    sample.game_time_ms = if_finite(packet[header::session_time_s] * 1000.0);
    NormalizedFrame& frame = sample.values;
    // Skips the parts that have not arrived, so their slots stay as a new frame has them.
    const auto if_received = [&](const WireReader& part, auto write) {
      if (!part.empty()) {
        write(part, frame);
      }
    };
    write_telemetry(packet.entry(telemetry::cars, player), frame);
    if_received(packets_[PacketId::motion].entry(motion::cars, player), write_motion);
    if_received(packets_[PacketId::status].entry(status::cars, player), write_status);
    if_received(packets_[PacketId::damage].entry(damage::cars, player), write_damage);
    if_received(packets_[PacketId::motion_ex].reader(), write_motion_ex);
    if_received(packets_[PacketId::session].reader(), write_session);
    if_received(packets_[PacketId::participants].reader(), write_participants);
    // A suggestion of 0 or below leaves the slot untouched.
    if (packet[telemetry::suggested_gear] > 0) {
      frame[slot::transmission_suggested_gear] = packet[telemetry::suggested_gear];
    }
    frame[slot::session_flag] = code_value(flag_for(player));

    // Position, gaps and standings all rest on lap data, so they wait for the first lap packet.
    // The gaps are taken from the standings and must come after them.
    if (!packets_[PacketId::lap].empty()) {
      write_lap(player, sample);
      sample.standings = standings(packets_, player);
      write_gaps(*sample.standings, frame);
    }
    describe(player, sample);
    sample.input.session_key = std::to_string(packet[header::session_uid]);
    sample.input.paused = packets_[PacketId::session][session::paused] != 0;
    sample.input.wheel_frame = true;
    return sample;
  }

  // Race control comes first, then the safety car, then the flag shown to the car. A red flag is
  // lifted once the car is shown green, and the same call then goes on to the lower ranks; a
  // checkered flag is not lifted this way. This change to race_control_ is why the method is not
  // const.
  RaceFlag flag_for(size_t player) {
    const status::Flag shown = packets_[PacketId::status].entry(status::cars, player)[status::flag];
    if (race_control_ == RaceFlag::red && shown == status::Flag::green) {
      race_control_.reset();
    }
    if (race_control_) {
      return *race_control_;
    }
    const int safety_car = packets_[PacketId::session][session::safety_car];
    if (safety_car == 1 || safety_car == 2) {
      return RaceFlag::safety_car;
    }
    switch (shown) {
      case status::Flag::green:
        return RaceFlag::green;
      case status::Flag::blue:
        return RaceFlag::blue;
      case status::Flag::yellow:
        return RaceFlag::yellow;
      default:
        return RaceFlag::none;
    }
  }

  void write_lap(size_t player, Sample& sample) {
    const WireReader car = packets_[PacketId::lap].entry(lap::cars, player);
    const double lap_time_ms = car[lap::lap_time_ms];
    // The out lap bears the number of the first flying lap.
    const bool out_lap = car[lap::number] == 1 && lap_time_ms == 0 && car[lap::lap_distance_m] < 0;
    const int number =
        final_lap_.count(out_lap ? 0 : car[lap::number], lap_time_ms, car[lap::last_lap_ms],
                         car[lap::result] == lap::Result::finished);

    NormalizedFrame& frame = sample.values;
    frame[slot::timing_lap_count] = number;
    frame[slot::timing_current_lap_time_game] = lap_time_ms;
    frame[slot::timing_last_lap] = normalized::lap_time_or_absent(car[lap::last_lap_ms]);
    frame[slot::timing_best_lap] = packets_.best_lap_ms(player).value_or(no_value);
    // Position 0 means that there is none yet.
    frame[slot::race_position] = car[lap::position] > 0 ? car[lap::position] : no_value;
    frame[slot::flags_in_pit_lane] = flag_value(car[lap::pit] != 0);

    SessionInput& input = sample.input;
    input.on_track = car[lap::driver_status] != 0;
    input.lap_invalid = car[lap::invalid] != 0;
    // Uses the corrected lap number rather than the packet's own, so that fraction and lap count
    // agree.
    input.lap_fraction = fraction_.align(number, lap_time_ms, packets_.lap_fraction(car));
    input.prefer_lap_fraction = true;
    input.timing_sample = lap_packets_;
    // Lap data may come from another moment than the telemetry: with telemetry at 12.016 s and lap
    // data at 12.000 s the age is 16 ms. The absolute value keeps it positive if the lap packet is
    // the later one.
    input.timing_age_ms = std::abs(sample.game_time_ms.value_or(0) -
                                   packets_[PacketId::lap][header::session_time_s] * 1000.0);
    // After a flashback the history may still hold the time of the lap that was taken back.
    if (packets_.lap_time_ms(player, number - 1) == frame[slot::timing_last_lap]) {
      input.official_last_lap = {number - 1, frame[slot::timing_last_lap]};
    }
  }

  void describe(size_t player, Sample& sample) const {
    if (const auto who = packets_[PacketId::participants].entry(participant::cars, player);
        !who.empty()) {
      add_meta(sample.meta, meta_key::car_name, team_name(who[participant::team]));
    }
    add_meta(
        sample.meta, meta_key::tyre_compound,
        compound_name(packets_[PacketId::status].entry(status::cars, player)[status::compound]));
    add_meta(sample.meta, meta_key::car_setup, setup_);

    const auto& packet = packets_[PacketId::session];
    // The session type and the track come from the session packet, so without one the description
    // ends here.
    if (packet.empty()) {
      return;
    }
    add_meta(sample.meta, meta_key::session_type, json::name_of(packets_.type()));
    // A negative number means that the track is not known, so no hint is given. A track without a
    // name still passes on its id.
    if (const int track = packet[session::track]; track >= 0) {
      const std::string_view name = track_name(track);
      sample.input.track_hint = TrackHint{.id = std::to_string(track)};
      if (!name.empty()) {
        sample.input.track_hint->name = name;
      }
      add_meta(sample.meta, meta_key::track_id, sample.input.track_hint->id);
      add_meta(sample.meta, meta_key::track_name, name);
    }
  }

  Packets packets_;
  std::string setup_;
  uint64_t lap_packets_ = 0;
  std::optional<RaceFlag> race_control_;  // Stands above any flag shown to the car.
  FinalLapCounter final_lap_;
  LapFractionGuard fraction_;
};

// Holds the state of one session at a time and follows the game from session to session by the id
// in the packet header.
class F1Decoder final : public Decoder {
  bool read(ByteView datagram, double /*now_ms*/, std::vector<Sample>& samples) override {
    if (!recognises(datagram)) {
      return false;
    }
    const WireReader packet(datagram);
    // Packets with session id 0 are still reported as recognised, but they are not read and do not
    // reset the current session.
    if (const uint64_t uid = packet[header::session_uid]; uid != 0) {
      // Stores the new id and compares the old one in a single step. The packet that brings a new
      // id is then read into the fresh session, so it is not lost.
      if (std::exchange(session_uid_, uid) != uid) {
        session_ = {};
      }
      session_.read(packet, samples);
    }
    return true;
  }

  uint64_t session_uid_ = 0;
  SessionReader session_;
};

}  // namespace

// Accepts a datagram only if the format matches, the packet id has an entry in the size table and
// the length is exactly the one listed there. The id is checked before it serves as an index.
bool recognises(ByteView datagram) {
  const WireReader packet(datagram);
  const auto id = static_cast<size_t>(packet[header::id]);
  return packet[header::format] == format_2025 && id < packet_sizes.size() &&
         datagram.size() == packet_sizes[id];
}

std::unique_ptr<Decoder> make_decoder() {
  return std::make_unique<F1Decoder>();
}

}  // namespace corvane::games::f1
