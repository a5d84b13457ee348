/*
 * Combines the separate packets of Automobilista 2 into samples. Packets are first recognised by
 * type and length; those for track, timings, game state and lap times are kept, names and vehicles
 * go to the entry list. A telemetry packet then draws on all of it to make one sample, provided it
 * shows the driver's own car. Track and state packets also decide when a new session begins, which
 * drops the lap times and the home slot of the last one.
 */
#include "games/ams2/decoder.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "games/ams2/entry_list.h"
#include "games/ams2/layout.h"
#include "games/context.h"
#include "games/lap_line.h"

namespace corvane::games::ams2 {
namespace {

using normalized::byte_as_percent;
using normalized::flag_value;
using normalized::NormalizedFrame;
using normalized::write_slots;
using protocol::WireReader;

// Datagrams of these lengths are refused whatever their type byte says.
constexpr size_t older_protocol_sizes[] = {1028, 1347, 1367};
// Several bytes pack a state of three bits together with other flags; this mask cuts the state
// out.
constexpr int low_three_bits = 0b111;
constexpr int reverse_gear = 15;
// The length of a timed session is counted in blocks of five minutes.
constexpr double seconds_per_block = 300;
// A last-lap time this close to the running one belongs to the lap that is still on the counter.
constexpr double same_lap_ms = 1000;

// Only the states that matter here are named. Any other value leaves the car off track in
// write_game_state.
enum class GameState : uint8_t { playing = 2, paused = 3, restarting = 5 };

// By the game's session state.
constexpr std::array<SessionType, 8> session_types{
    SessionType::unknown, SessionType::practice, SessionType::practice,   SessionType::qualifying,
    SessionType::race,    SessionType::race,     SessionType::time_trial, SessionType::unknown};

// The type is a byte straight from the datagram and may match no enumerator. It then falls out of
// the switch, and the empty result makes recognises refuse the packet.
std::optional<size_t> min_size_of(PacketType type) {
  switch (type) {
    case PacketType::telemetry:
      return telemetry::min_size;
    case PacketType::race:
      return race::min_size;
    case PacketType::names:
      return names::min_size;
    case PacketType::timings:
      return timings::min_size;
    case PacketType::state:
      return state::min_size;
    case PacketType::lap_times:
      return lap_times::min_size;
    case PacketType::vehicles:
      return vehicles::min_size;
  }
  return std::nullopt;
}

double seconds_or_absent_ms(double seconds) {
  // A negative time means there is none. NaN fails the comparison as well and so stays absent;
  // 12.5 becomes 12,500.
  return seconds >= 0 ? seconds * 1000 : no_value;
}

std::string joined(const std::string& location, std::string_view separator,
                   const std::string& variation) {
  return variation.empty() ? location : fmt::format("{}{}{}", location, separator, variation);
}

void write_telemetry(const WireReader& packet, NormalizedFrame& frame) {
  // The game's z axis points the other way from the channels'. standing() turns z in the same way,
  // so that the car's own position matches its place among the others.
  const auto mirrored = [](std::array<float, 3> v) { return std::array{v[0], v[1], -v[2]}; };
  write_slots(frame, slot::motion_position_x, mirrored(packet[telemetry::position_m]));
  write_slots(frame, slot::motion_velocity_x, mirrored(packet[telemetry::velocity_mps]));
  write_slots(frame, slot::motion_angular_velocity_x, packet[telemetry::angular_velocity]);
  frame[slot::vehicle_speed] = std::abs(packet[telemetry::speed_mps]);

  frame[slot::engine_rpm] = packet[telemetry::rpm];
  frame[slot::engine_alert_rpm_max] = packet[telemetry::max_rpm];
  frame[slot::engine_oil_temp] = packet[telemetry::oil_temp_c];
  // From kPa to bar: 450 becomes 4.5.
  frame[slot::engine_oil_pressure] = packet[telemetry::oil_pressure_kpa] / 100.0;
  frame[slot::engine_water_temp] = packet[telemetry::water_temp_c];
  frame[slot::fuel_capacity] = packet[telemetry::fuel_capacity_l];
  // The packet gives the level as a share of the tank, so the capacity has to be written before
  // this line.
  frame[slot::fuel_level] = packet[telemetry::fuel_share] * frame[slot::fuel_capacity];

  frame[slot::inputs_throttle] = byte_as_percent(packet[telemetry::throttle]);
  frame[slot::inputs_brake] = byte_as_percent(packet[telemetry::brake]);
  frame[slot::inputs_clutch] = byte_as_percent(packet[telemetry::clutch]);
  // The signed byte reaches from -128 to 127. Divided by 127 the lowest value would be about
  // -1.008, hence the limit.
  frame[slot::inputs_steering] = std::max(packet[telemetry::steering] / 127.0, -1.0);
  // The low four bits hold the gear, with 15 for reverse; the other bits of the byte must not leak
  // in.
  const int gear = packet[telemetry::gears] & 0x0F;
  write_gear(frame, gear == reverse_gear ? -1 : gear);
  const uint8_t flags = packet[telemetry::flags];
  frame[slot::flags_pit_limiter] = flag_value((flags & telemetry::speed_limiter_bit) != 0);
  frame[slot::flags_handbrake] = flag_value((flags & telemetry::handbrake_bit) != 0);
  frame[slot::car_brake_bias] = byte_as_percent(packet[telemetry::brake_bias]);

  write_slots(frame, slot::tyres_fl_temperature, packet[telemetry::tyre_temp_c]);
  write_slots(frame, slot::tyres_fl_wear, packet[telemetry::tyre_wear], byte_as_percent(1));
  write_slots(frame, slot::brakes_fl_temperature, packet[telemetry::brake_temp_c]);
}

class Ams2Decoder final : public Decoder {
  bool read(ByteView datagram, double now_ms, std::vector<Sample>& samples) override {
    // Has to come first: it makes sure the datagram has at least the minimum length of its type
    // before fields are read or the packet is kept.
    if (!recognises(datagram)) {
      return false;
    }
    const WireReader packet(datagram);
    switch (packet[header::type]) {
      case PacketType::telemetry:
        // Telemetry of a car that is only being watched gives no sample, yet the datagram still
        // counts as read.
        if (const auto own = own_slot(packet)) {
          samples.push_back(make_sample(packet, *own, now_ms));
        }
        break;
      case PacketType::race:
        read_track(packet);
        break;
      case PacketType::names:
        entries_.read_names(packet);
        break;
      case PacketType::vehicles:
        entries_.read_vehicles(packet);
        break;
      case PacketType::timings:
        // A new version of the field may put the driver in another slot, so the remembered one is
        // dropped. The comparison must come before keep, which replaces the old version.
        if (packet[timings::field_version] != timings_[timings::field_version]) {
          home_slot_.reset();
        }
        timings_.keep(datagram);
        timings_at_ms_ = now_ms;
        break;
      case PacketType::state:
        read_state(packet);
        break;
      case PacketType::lap_times:
        lap_times_.keep(datagram);
        break;
    }
    return true;
  }

  // The game has no session id. A change of track or of session type is a new session, but first
  // learning either is not.
  void begin_session() {
    ++session_number_;
    // Lap times of the old session would otherwise show up in the new one until the next packet of
    // that type.
    lap_times_ = {};
    last_lap_ms_ = no_value;
    home_slot_.reset();
  }

  void read_track(const WireReader& packet) {
    // Kept even if the track has no name yet, since the lengths of track and session are read from
    // it elsewhere.
    race_.keep(packet.bytes());
    const std::string id = joined(packet[race::location], "/", packet[race::variation]);
    if (id.empty()) {
      return;
    }
    // Without an earlier track this is the first time it is learned, and the session goes on.
    if (track_ && track_->id != id) {
      begin_session();
    }
    // The shown names serve only for display; the id above rests on the plain ones. If the shown
    // ones are empty, the plain ones are displayed instead.
    const std::string shown =
        joined(packet[race::location_shown], " - ", packet[race::variation_shown]);
    track_ = TrackHint{.id = id,
                       .name = shown.empty()
                                   ? joined(packet[race::location], " - ", packet[race::variation])
                                   : shown};
  }

  void read_state(const WireReader& packet) {
    state_.keep(packet.bytes());
    // The shift binds tighter than the mask: 0x52 gives 5, a race, while its low bits give 2,
    // playing. The mask also keeps the index within the table's eight entries.
    const SessionType type = session_types[packet[state::states] >> 4 & low_three_bits];
    if (type == SessionType::unknown) {
      // Back in the main menu: whatever comes next is another session.
      left_session_ = session_type_ != SessionType::unknown;
      return;
    }
    // Returning from the menu begins a new session even if its type is the same as before.
    if (left_session_ || (session_type_ != SessionType::unknown && type != session_type_)) {
      begin_session();
    }
    left_session_ = false;
    session_type_ = type;
  }

  // Telemetry follows the camera, and the laps of a car being watched are not the driver's.
  std::optional<size_t> own_slot(const WireReader& packet) {
    // Going through uint8_t turns -1 into 255, so that one comparison refuses both a negative slot
    // and one that is too high.
    const auto viewed = static_cast<size_t>(static_cast<uint8_t>(packet[telemetry::viewed]));
    if (viewed >= slot_count) {
      return std::nullopt;
    }
    // Until the timings name the local slot, the first car viewed is taken for the driver's. Once
    // the view is on the local slot, that one takes over.
    if (!home_slot_ || (!timings_.empty() && viewed == timings_[timings::local_slot])) {
      home_slot_ = viewed;
    }
    return home_slot_ == viewed ? home_slot_ : std::nullopt;
  }

  Sample make_sample(const WireReader& packet, size_t own, double now_ms) {
    Sample sample;
    write_telemetry(packet, sample.values);
    // Must run before write_lap, which narrows on_track further and may replace the pause set
    // here.
    write_game_state(sample);
    // Empty until timings have arrived. Samples before that carry telemetry and game state but no
    // lap, standings or car name.
    const WireReader entry = timings_.entry(timings::cars, own);
    if (!entry.empty()) {
      write_field(sample.values);
      write_lap(entry, lap_times_.entry(lap_times::cars, own), now_ms, sample);
      sample.standings = standings(own);
      add_meta(sample.meta, meta_key::car_name, entries_.vehicle_name(entry[car::vehicle]));
      add_meta(sample.meta, meta_key::vehicle_class, entries_.class_name(entry[car::vehicle]));
    }
    add_meta(sample.meta, meta_key::tyre_compound, packet[telemetry::compound]);
    add_meta(sample.meta, meta_key::session_type, json::name_of(session_type_));
    if (track_) {
      add_meta(sample.meta, meta_key::track_id, track_->id);
      add_meta(sample.meta, meta_key::track_name, track_->name.value_or(""));
    }
    sample.input.track_hint = track_;
    sample.input.session_key = fmt::format("session-{}", session_number_);
    return sample;
  }

  void write_game_state(Sample& sample) const {
    // The state is sent seldom; until it comes, telemetry means driving.
    const auto game = state_.empty()
                          ? GameState::playing
                          : static_cast<GameState>(state_[state::states] & low_three_bits);
    sample.input.on_track = game == GameState::playing || game == GameState::paused;
    sample.input.paused = game == GameState::paused;
    sample.input.loading = game == GameState::restarting;
    if (!state_.empty()) {
      sample.values[slot::session_air_temperature] = state_[state::air_temp_c];
      sample.values[slot::session_track_temperature] = state_[state::track_temp_c];
      sample.values[slot::weather_rain] = byte_as_percent(state_[state::rain]);
    }
  }

  void write_field(NormalizedFrame& frame) const {
    const int car_count = timings_[timings::car_count];
    frame[slot::race_car_count] = car_count > 0 ? car_count : no_value;
    frame[slot::race_gap_ahead] = seconds_or_absent_ms(timings_[timings::gap_ahead_s]);
    frame[slot::race_gap_behind] = seconds_or_absent_ms(timings_[timings::gap_behind_s]);

    // One bit of the length says whether the rest counts laps or five-minute blocks. A timed
    // session reports 0 total laps.
    const bool timed = (race_[race::length] & race::timed_bit) != 0;
    const int length = race_[race::length] & ~race::timed_bit;
    if (!race_.empty()) {
      frame[slot::timing_total_laps] = timed ? 0 : length;
    }
    // Accounts differ on whether this is seconds or milliseconds; the session's length tells.
    const double time_left = timings_[timings::time_left];
    // With a length of 2, or 600 s, the limit is 900, one block to spare. A value of 580 is taken
    // as seconds and becomes 580,000; a value of 580,000 is already in milliseconds.
    const bool in_ms = timed && time_left > (length + 1) * seconds_per_block;
    frame[slot::session_time_remaining] = in_ms ? time_left : seconds_or_absent_ms(time_left);
  }

  void write_lap(const WireReader& entry, const WireReader& times, double now_ms, Sample& sample) {
    const double lap_time_ms = seconds_or_absent_ms(entry[car::lap_time_s]);
    const bool finished = (entry[car::state] & low_three_bits) == car::finished;
    // Lap times come in a packet of their own, which may overtake the counter's.
    const double last_lap_ms = lap_time_from_seconds(times[lap_times::last_lap_s]);
    // Say the clock shows 90,400 and a last lap of 90,100 comes in: the counter has not moved on
    // yet, so the old last lap is held. When the clock has restarted at 200, the new one is taken.
    // The negated comparison also lets it through if either time is NaN.
    if (finished || !(std::abs(last_lap_ms - lap_time_ms) < same_lap_ms)) {
      last_lap_ms_ = last_lap_ms;
    }
    const int lap = final_lap_.count(entry[car::lap], finite_or(lap_time_ms, 0),
                                     finite_or(last_lap_ms_, 0), finished);
    // On the first lap without a running time the lap has not begun, so it is shown as lap 0.
    const bool awaiting_start = lap == 1 && std::isnan(lap_time_ms);
    const int pit = entry[car::pit] & low_three_bits;
    const int place = entry[car::place] & ~car::in_use_bit;

    NormalizedFrame& frame = sample.values;
    frame[slot::timing_lap_count] = awaiting_start ? 0 : lap;
    frame[slot::timing_current_lap_time_game] = lap_time_ms;
    frame[slot::timing_last_lap] = last_lap_ms_;
    frame[slot::timing_best_lap] = lap_time_from_seconds(times[lap_times::best_lap_s]);
    frame[slot::race_position] = place > 0 ? place : no_value;
    frame[slot::flags_in_pit_lane] = flag_value(pit != 0);

    SessionInput& input = sample.input;
    input.on_track = input.on_track && pit != car::in_garage;
    // The exchange stores the new time and compares with the old one in one step. An absent time
    // is NaN and differs from itself, so it counts as a moving clock, not as a stall.
    const bool clock_moved = std::exchange(lap_time_ms_, lap_time_ms) != lap_time_ms;
    const bool stalled = stall_.stalled(clock_moved, now_ms);
    // Before the start and after the finish the clock may stand still without a pause, so the
    // state packet's word stands. In between, the clock overrides it.
    if (lap_time_ms > 0 && !finished) {
      input.paused = stalled;
    }
    input.lap_invalid = (entry[car::state] & car::lap_invalid_bits) != 0;
    input.lap_fraction = fraction_.align(lap, finite_or(lap_time_ms, 0), lap_fraction(entry));
    input.timing_sample = timings_[header::type_counter];
    // Samples arrive with telemetry but take their lap data from an earlier packet; the age tells
    // how much earlier.
    input.timing_age_ms = now_ms - timings_at_ms_;
  }

  double lap_fraction(const WireReader& entry) const {
    const double length_m = race_[race::track_length_m];
    // Without a track length there is nothing to divide by and the fraction is absent. A distance
    // beyond the length is held at 1.
    return length_m > 0 ? std::min(entry[car::lap_distance_m] / length_m, 1.0) : no_value;
  }

  // The lap on the counter is still being driven, so one less is reported as completed. The class
  // is left out while its name is unknown.
  CarStanding standing(size_t index, const WireReader& entry) const {
    const WireReader times = lap_times_.entry(lap_times::cars, index);
    const std::string car_class = entries_.class_name(entry[car::vehicle]);
    return {.position = static_cast<uint32_t>(entry[car::place] & ~car::in_use_bit),
            .name = entries_.driver(index),
            .car_class = car_class.empty() ? std::nullopt : std::optional(car_class),
            .laps = saturate<uint32_t>(entry[car::lap] - 1),
            .last_lap_ms = if_finite(lap_time_from_seconds(times[lap_times::last_lap_s])),
            .best_lap_ms = if_finite(lap_time_from_seconds(times[lap_times::best_lap_s])),
            .in_pit = (entry[car::pit] & low_three_bits) != 0,
            .out = (entry[car::state] & low_three_bits) > car::finished,
            .lap_fraction = if_finite(static_cast<float>(lap_fraction(entry))),
            .x = entry[car::position_m][0],
            .z = -entry[car::position_m][2]};
  }

  std::vector<CarStanding> standings(size_t own) const {
    std::vector<CarStanding> list;
    // Slots beyond the count keep the cars of an earlier, larger field.
    for (size_t index = 0; index < saturate<size_t>(timings_[timings::car_count]); ++index) {
      const WireReader entry = timings_.entry(timings::cars, index);
      // True only if the in-use bit is set and a place of at least 1 stands beside it, which skips
      // free slots and cars not yet placed.
      if (entry[car::place] > car::in_use_bit) {
        list.push_back(standing(index, entry));
        list.back().player = index == own;
      }
    }
    // Cars with the same position keep the order of their slots.
    std::ranges::stable_sort(list, {}, &CarStanding::position);
    return list;
  }

  // These hold the latest packet of their type. They may still be empty when telemetry arrives,
  // which is why empty() is asked in several places.
  protocol::KeptPacket race_;
  protocol::KeptPacket timings_;
  protocol::KeptPacket state_;
  protocol::KeptPacket lap_times_;
  double timings_at_ms_ = 0;
  EntryList entries_;

  int session_number_ = 1;
  bool left_session_ = false;
  SessionType session_type_ = SessionType::unknown;
  std::optional<TrackHint> track_;
  std::optional<size_t> home_slot_;

  double lap_time_ms_ = no_value;
  double last_lap_ms_ = no_value;
  FinalLapCounter final_lap_;
  LapFractionGuard fraction_;
  StallWatch stall_;
};

}  // namespace

bool recognises(ByteView datagram) {
  // For a minimum of 500 bytes, lengths from 500 to 999 pass.
  const auto min_size = min_size_of(WireReader(datagram)[header::type]);
  // There is no magic number, so a packet far longer than its type's is somebody else's.
  return min_size && datagram.size() >= *min_size && datagram.size() < 2 * *min_size &&
         std::ranges::count(older_protocol_sizes, datagram.size()) == 0;
}

std::unique_ptr<Decoder> make_decoder() {
  return std::make_unique<Ams2Decoder>();
}

}  // namespace corvane::games::ams2
