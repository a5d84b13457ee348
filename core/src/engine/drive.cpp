/*
 * Turns one packet or sample into one step of the session pipeline and keeps the drive's facts
 * about car, class and texts up to date. GT7 packets are timed by counting ids, samples of other
 * games by their game time or arrival time, and both overloads of advance then meet in
 * run_pipeline. A step whose interval is unknown is still run, but is marked as a clock jump.
 * identity_revision rises along the way, so that others can notice a new identity without
 * comparing texts.
 */
#include "engine/drive.h"

#include <algorithm>

#include "session/pipeline.h"

namespace corvane::engine {
namespace {

constexpr double gt7_interval_ms = 1000.0 / 60;
constexpr double assumed_interval_s = 1.0 / 60;
constexpr double shortest_interval_s = 0.001;
// Thirty packets at 60 a second are half a second, the same limit as max_sample_gap_ms.
constexpr int32_t max_packet_gap = 30;
// Just under ten seconds of packets: 599 behind is still a late packet, 600 behind is a restarted
// game.
constexpr int32_t max_packet_lag = 599;
constexpr double max_sample_gap_ms = 500;
constexpr uint8_t full_capability = 4;

// Packet ids wrap around.
int32_t packets_since_last(const Drive& drive, const protocol::Gt7Packet& packet) {
  if (!drive.last_packet) {
    // The first packet counts as one regular step, so it is not reported as a clock jump.
    return 1;
  }
  // Subtracting unsigned keeps the wrap defined: a last id of 0xFFFFFFFF followed by 0 gives 1.
  return static_cast<int32_t>(static_cast<uint32_t>(packet.packet_id) -
                              static_cast<uint32_t>(drive.last_packet->packet_id));
}

// Three packets give 0.05 s and thirty give 0.5 s; thirty-one, or none, give no interval.
std::optional<double> interval_s(int32_t packets) {
  if (packets < 1 || packets > max_packet_gap) {
    return std::nullopt;
  }
  return packets * gt7_interval_ms / 1000;
}

// Unlike with GT7, the first sample has no interval and so counts as a jump. Arrivals at 1000 and
// 1020 ms give 0.02 s, while a gap of 600 ms or a step backwards gives nothing.
std::optional<double> interval_s(const std::optional<Drive::SampleTime>& from,
                                 const Drive::SampleTime& to) {
  if (!from) {
    return std::nullopt;
  }
  const double gap_ms =
      from->game_ms && to.game_ms ? *to.game_ms - *from->game_ms : to.arrival_ms - from->arrival_ms;
  if (gap_ms == 0) {
    // Two samples with the same time still need a step above zero.
    return shortest_interval_s;
  }
  return gap_ms > 0 && gap_ms <= max_sample_gap_ms ? std::optional(gap_ms / 1000) : std::nullopt;
}

template <typename Telemetry>
DriveStep run_pipeline(Drive& drive, const Telemetry& telemetry, std::optional<double> interval,
                       const EngineSettings& settings) {
  if (!interval) {
    // Without a known interval, the derived values must not be measured across the gap.
    drive.derived.reset_intervals();
  }
  const double dt_s = interval.value_or(assumed_interval_s);
  // The clock still moves on by the assumed sixtieth of a second, so it does not stand still over
  // a jump.
  drive.clock_ms += 1000 * dt_s;
  return {.updates = session::pipeline_step(drive.derived, drive.session, drive.frame, telemetry,
                                            settings, settings, dt_s, drive.clock_ms),
          .clock_jumped = !interval};
}

// Games repeat their texts only now and then, and those of another car or event must not linger.
void follow_texts(Drive& drive, const games::Sample& sample) {
  const games::SessionInput& input = sample.input;
  // Both keys must be known to differ; a sample without a key neither ends the event nor erases
  // the key.
  const bool other_event =
      input.session_key && drive.session_key && input.session_key != drive.session_key;
  if (other_event || input.car_code != drive.car_code) {
    drive.meta.clear();
    drive.standings.clear();
    ++drive.identity_revision;
  }
  drive.car_code = input.car_code;
  if (input.session_key) {
    drive.session_key = input.session_key;
  }
  // Empty texts mean that nothing was repeated this time, so the earlier ones stay.
  if (!sample.meta.empty() && sample.meta != drive.meta) {
    drive.meta = sample.meta;
    ++drive.identity_revision;
  }
}

void set_standings(Drive& drive, std::span<const games::CarStanding> standings) {
  // Compared before the assignment, because the old class is a view into the standings about to be
  // overwritten.
  if (class_in_standings(standings) != class_in_standings(drive.standings)) {
    ++drive.identity_revision;
  }
  drive.standings.assign(standings.begin(), standings.end());
}

bool starts_session(const session::SessionUpdate& update) {
  return std::holds_alternative<session::SessionStarted>(update);
}

}  // namespace

// Must be asked before advance, which makes this packet the last one; asked afterwards, the
// difference would be 0 and look like a repeat. The very first packet is never a repeat.
bool is_repeat(const Drive& drive, const protocol::Gt7Packet& packet) {
  const int32_t packets = packets_since_last(drive, packet);
  return packets <= 0 && packets >= -max_packet_lag;
}

DriveStep advance(Drive& drive, const protocol::Gt7Packet& packet, const EngineSettings& settings) {
  const auto interval = interval_s(packets_since_last(drive, packet));
  const auto& last = drive.last_packet;
  // Reads the previous packet through a reference, so it has to stay above the assignment to
  // last_packet.
  if (!last || last->car_code != packet.car_code || last->category != packet.category) {
    ++drive.identity_revision;
  }
  drive.last_packet = packet;
  // Starts at 1 for the lowest variant, because 0 is the capability of a blank frame.
  drive.capability = static_cast<uint8_t>(static_cast<int>(packet.variant) + 1);
  drive.car_code = packet.car_code;
  drive.lap_count = packet.lap_count;
  drive.driving = packet.driving();
  return run_pipeline(drive, packet, interval, settings);
}

DriveStep advance(Drive& drive, const games::Sample& sample, double arrival_ms,
                  const EngineSettings& settings) {
  const Drive::SampleTime time{sample.game_time_ms, arrival_ms};
  // Stores the new time and hands back the old one in a single step.
  const auto interval = interval_s(std::exchange(drive.last_sample_time, time), time);
  drive.capability = full_capability;
  drive.lap_count = sample.input.lap_count;
  drive.driving = session::is_driving(sample.input);
  drive.game_paused = sample.input.paused;
  follow_texts(drive, sample);

  DriveStep step = run_pipeline(drive, sample, interval, settings);
  if (sample.standings) {
    set_standings(drive, *sample.standings);
  } else if (std::ranges::any_of(step.updates, starts_session)) {
    set_standings(drive, {});
  }
  return step;
}

// The result points into the entry it was found in and is valid only as long as that entry. It is
// empty without a player's entry or a class.
std::optional<std::string_view> class_in_standings(std::span<const games::CarStanding> standings) {
  const auto player = std::ranges::find_if(standings, &games::CarStanding::player);
  if (player == standings.end() || !player->car_class) {
    return std::nullopt;
  }
  return *player->car_class;
}

}  // namespace corvane::engine
