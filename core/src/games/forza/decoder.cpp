/*
 * Turns Forza datagrams into samples, for Motorsport and Horizon alike. A datagram's length tells
 * which game sent it, and a decoder takes only those of its own game. Driving packets go through
 * agreement_ and then pass_on, which sends Horizon samples through races_ as well. Packets sent
 * while not racing skip both and give an off-track sample built from the last driving one. State
 * thus runs from packet to packet, so datagrams must be given in order of arrival.
 */
#include "games/forza/decoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cars/cars.h"
#include "games/forza/horizon_races.h"
#include "games/forza/layout.h"
#include "games/sample_agreement.h"

namespace corvane::games::forza {
namespace {

using normalized::byte_as_percent;
using normalized::NormalizedFrame;
using normalized::write_slots;
using protocol::WireReader;

constexpr double bar_per_psi = 0.0689476;
constexpr int neutral_gear = 11;

void write_sled(const WireReader& packet, NormalizedFrame& frame) {
  frame[slot::flags_on_track] = 1;
  frame[slot::engine_rpm] = packet[sled::rpm];
  frame[slot::engine_alert_rpm_max] = packet[sled::max_rpm];
  frame[slot::vehicle_car_code] = packet[sled::car_ordinal];
  // The game sends right, up, forwards, but the slots run lateral, then forwards, then up, so the
  // last two change places. Dividing by standard gravity turns 9.80665 m/s² into 1 g.
  const auto [right, up, forwards] = packet[sled::acceleration_mps2];
  write_slots(frame, slot::motion_g_lateral, std::array{right, forwards, up},
              1 / normalized::standard_gravity);
  // Positions have z negated in write_dash. Mirroring one axis reverses rotation about the other
  // two, so x and y change sign here and z doesn't. The two conversions must change together.
  const auto [x, y, z] = packet[sled::angular_velocity];
  write_slots(frame, slot::motion_angular_velocity_x, std::array{-x, -y, z});
  normalized::write_magnitudes(frame, slot::wheels_fl_angular_velocity,
                               packet[sled::wheel_rotation]);
}

// Takes the dash block alone, not the whole packet, because its offset differs between the games.
void write_dash(const WireReader& block, NormalizedFrame& frame) {
  const auto [x, y, z] = block[dash::position_m];
  write_slots(frame, slot::motion_position_x, std::array{x, y, -z});
  frame[slot::vehicle_speed] = std::abs(block[dash::speed_mps]);
  for (size_t wheel = 0; wheel < normalized::wheel_count; ++wheel) {
    // 212 °F becomes 100 °C. The four wheels' slots must be consecutive and in the packet's order.
    frame[slot::tyres_fl_temperature + wheel] = (block[dash::tyre_temp_f][wheel] - 32.0) / 1.8;
  }
  frame[slot::engine_boost] = block[dash::boost_psi] * bar_per_psi;
  frame[slot::fuel_percent] = block[dash::fuel_share] * 100.0;

  frame[slot::timing_best_lap] = lap_time_from_seconds(block[dash::best_lap_s]);
  frame[slot::timing_last_lap] = lap_time_from_seconds(block[dash::last_lap_s]);
  frame[slot::timing_current_lap_time_game] = block[dash::lap_time_s] * 1000.0;
  // The packet counts finished laps, so 0 done means lap 1 is under way.
  frame[slot::timing_lap_count] = block[dash::laps_done] + 1;
  // Place 0 means there is no position, and is written as no value rather than as a rank.
  frame[slot::race_position] = block[dash::place] > 0 ? block[dash::place] : no_value;

  frame[slot::inputs_throttle] = byte_as_percent(block[dash::throttle]);
  frame[slot::inputs_brake] = byte_as_percent(block[dash::brake]);
  frame[slot::inputs_clutch] = byte_as_percent(block[dash::clutch]);
  // -128 / 127 is about -1.008, so the low end is clamped to keep the range at -1 to 1.
  frame[slot::inputs_steering] = std::max(block[dash::steering] / 127.0, -1.0);
  frame[slot::flags_handbrake] = normalized::flag_value(block[dash::handbrake] != 0);
  const int gear = block[dash::gear];
  // Neutral, 11, is written as 0. A raw 0 is written as 0 too, and only flags_in_gear tells the
  // two apart.
  frame[slot::transmission_gear] = gear == neutral_gear ? 0 : gear;
  frame[slot::flags_in_gear] = normalized::flag_value(gear != neutral_gear);
}

void describe_track(int32_t ordinal, Sample& sample) {
  const std::string id = std::to_string(ordinal);
  const auto name = cars::forza_track_name(ordinal);
  add_meta(sample.meta, meta_key::track_id, id);
  add_meta(sample.meta, meta_key::track_name, name.value_or(""));
  // The key follows the track, so a change of track also changes the session key.
  sample.input.session_key = "track-" + id;
  sample.input.track_hint = TrackHint{.id = id, .name = name};
}

// A sample of driving, with Horizon's race clock: nothing in free roam and in Motorsport.
struct Driving {
  Sample sample;
  // Travels with its sample through agreement_, so that races_ gets the clock reading from the
  // same packet.
  std::optional<double> race_time_s;
};

class ForzaDecoder final : public Decoder {
 public:
  explicit ForzaDecoder(GameId game) : game_(game) {}

 private:
  bool read(ByteView datagram, double now_ms, std::vector<Sample>& samples) override {
    // Checking the length first means the fields below are read only from a datagram of a known
    // layout.
    if (recognise(datagram) != game_) {
      return false;
    }
    const WireReader packet(datagram);
    if (packet[sled::race_on] == 0) {
      // Zeros say nothing of car or lap, so they neither confirm nor contradict what is held.
      Sample& sample = samples.emplace_back(off_track());
      sample.game_time_ms = packet[sled::timestamp_ms];
      return true;
    }
    std::vector<Driving> agreed;
    // Only what agreement_ puts into agreed goes on. The datagram counts as read even if no sample
    // comes of it.
    agreement_.add(read_driving(packet), now_ms, agreed);
    pass_on(agreed, samples);
    return true;
  }

  // Takes the same path as read but without a new packet, so samples settled by time alone also
  // reach races_ and last_driving_.
  void release(double now_ms, std::vector<Sample>& samples) override {
    std::vector<Driving> agreed;
    agreement_.settle(now_ms, agreed);
    pass_on(agreed, samples);
  }

  void end_stream(double /*now_ms*/, std::vector<Sample>& samples) override {
    std::vector<Driving> agreed;
    agreement_.end(agreed);
    pass_on(agreed, samples);
  }

  Driving read_driving(const WireReader& packet) const {
    const bool horizon = game_ == GameId::fh;
    const WireReader block =
        packet.part(horizon ? dash::horizon_offset : dash::motorsport_offset, dash::size);
    Driving driving;
    Sample& sample = driving.sample;
    sample.game_time_ms = packet[sled::timestamp_ms];
    write_sled(packet, sample.values);
    write_dash(block, sample.values);
    sample.input.on_track = true;
    sample.input.car_code = packet[sled::car_ordinal];
    // The angle between the car's heading and its travel: 1 m/s to the right at 10 m/s forwards
    // gives about 5.7°.
    const auto velocity = packet[sled::velocity_mps];
    sample.input.body_slip_deg =
        if_finite(std::atan2(velocity[0], velocity[2]) * 180 / std::numbers::pi_v<float>);

    if (horizon) {
      // With no place there is no race, so the clock stays unset.
      if (block[dash::place] > 0) {
        driving.race_time_s = block[dash::race_time_s];
      }
      return driving;
    }
    add_meta(sample.meta, meta_key::car_name, cars::forza_car_name(sample.input.car_code));
    // Motorsport has two packet lengths, and tyre wear and track are read only from this one. Wear
    // comes as a share, so 0.25 is written as 25.
    if (packet.bytes().size() == motorsport_2023_size) {
      write_slots(sample.values, slot::tyres_fl_wear, packet[tail::tyre_wear], 100);
      describe_track(packet[tail::track_ordinal], sample);
    }
    return driving;
  }

  void pass_on(std::vector<Driving>& agreed, std::vector<Sample>& samples) {
    for (Driving& driving : agreed) {
      if (game_ == GameId::fh) {
        races_.add(std::move(driving.sample), driving.race_time_s, samples);
      } else {
        samples.push_back(std::move(driving.sample));
      }
      // Copied from samples because driving has been moved from by now.
      last_driving_ = samples.back();
    }
  }

  // In menus, pauses and rewinds the game sends zeros, which must not pass for car 0 on lap 1.
  Sample off_track() const {
    // Input and meta are carried over whole, so car, lap and session key hold through a pause. Of
    // the values only the five listed below are kept; live ones such as speed and pedals are not.
    Sample sample{.input = last_driving_.input, .meta = last_driving_.meta};
    sample.input.on_track = false;
    sample.input.body_slip_deg.reset();
    sample.values[slot::flags_on_track] = 0;
    for (const size_t kept : {slot::timing_lap_count, slot::timing_last_lap, slot::timing_best_lap,
                              slot::vehicle_car_code, slot::fuel_percent}) {
      sample.values[kept] = last_driving_.values[kept];
    }
    return sample;
  }

  GameId game_;
  SampleAgreement<Driving> agreement_;
  Sample last_driving_;  // The last one let through.
  HorizonRaces races_;
};

}  // namespace

std::optional<GameId> recognise(ByteView datagram) {
  // Both Motorsport lengths map to one game, and read_driving tells them apart again by size.
  switch (datagram.size()) {
    case motorsport_7_size:
    case motorsport_2023_size:
      return GameId::forza;
    case horizon_size:
      return GameId::fh;
    default:
      return std::nullopt;
  }
}

std::unique_ptr<Decoder> make_decoder(GameId game) {
  return std::make_unique<ForzaDecoder>(game);
}

}  // namespace corvane::games::forza
