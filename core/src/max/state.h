#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engineer/callout.h"

// The voice assistant's memory, owned by the engine thread.
namespace corvane::max {

// The clips of one spoken reply, in the order they are played, and a short text to show with it.
struct MaxAnswer {
  std::vector<std::string> clips;
  std::optional<std::string> note;

  bool operator==(const MaxAnswer&) const = default;
};

struct RememberedLap {
  std::vector<std::optional<double>> sector_times;
  double time_ms = 0;
  bool valid = false;
};

inline constexpr size_t remembered_laps_limit = 50;

struct MaxState {
  std::optional<double> last_fuel;
  // Oldest first.
  std::vector<RememberedLap> laps;
  // What the driver can ask to hear again.
  std::optional<MaxAnswer> last_answer;
  // The lap on which the driver asked to be called in.
  std::optional<uint32_t> box_reminder;
  // On the engine clock: until then a phrase needs no wake word.
  double awake_until = 0;
  // Laps since the tyres were last changed.
  uint32_t tyre_laps = 0;
  // While set, the engine keeps every race engineer call-out but the critical ones to itself.
  bool quiet = false;
  // For the engine to take after the answer.
  std::optional<engineer::EngineerLevel> level_request;
  engineer::PitLane pit_state = engineer::PitLane::not_reported;
};

// A new session: all is forgotten but the quiet flag.
void reset(MaxState& state);

}  // namespace corvane::max
