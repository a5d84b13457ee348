#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/json/describe.h"
#include "derived/pedal_history.h"
#include "normalized/frame.h"

// The channels that follow from the car's own values: slip, G forces, suspension and road figures,
// pedal statistics. Those that need laps belong to the session.
namespace corvane::derived {

enum class GSmoothing : uint8_t { off, low, medium, high };
JSON_ENUM(GSmoothing, "off", "low", "medium", "high")

struct Settings {
  // In m/s. While both the car and a wheel are slower, that wheel has no slip.
  double slip_dead_zone_ms = 3.0;
  double wheelspin_threshold = 0.15;
  double lockup_threshold = -0.2;
  GSmoothing g_smoothing = GSmoothing::medium;
};

// What `update` remembers between frames. A new session starts with a new one.
struct DerivedState {
  struct Motion {
    double speed_mps;
    double climb_mps;
    // The horizontal part of the velocity in the world.
    double across_mps;
    double along_mps;
  };

  std::optional<Motion> previous_motion;
  // Lateral, longitudinal and vertical, as last smoothed.
  std::array<double, 3> g_forces{no_value, no_value, no_value};
  PedalHistory pedals;

  // After a gap in the stream: the next frame's change of speed is not an acceleration.
  void reset_intervals() { previous_motion.reset(); }
};

// Writes the derived channels of a frame that has just been filled from a packet or sample. A
// channel whose inputs are absent is absent; one that the game itself gave is left alone.
// `now_ms` is the sample clock, `dt_s` its step since the previous frame. A step of a few
// milliseconds or less belongs to datagrams that arrived together: the G forces measure no change
// over it, the lateral taking the car's own rotation instead. Never allocates.
void update(DerivedState& state, normalized::NormalizedFrame& frame, const Settings& settings,
            bool driving, double dt_s, double now_ms);

}  // namespace corvane::derived
