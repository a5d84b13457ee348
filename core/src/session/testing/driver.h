#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "session/pipeline.h"
#include "track/testing/circuits.h"

namespace corvane::session::testing {

// Drives a live session round a circuit at an even pace, through the real pipeline.
//
//   Driver driver;
//   driver.drive_lap(60'000);
//   const LapRecord& lap = driver.session.laps.back();  // Summary, samples, trace and analysis.
//
// The car waits at the line on lap 1 with a full tank. On every lap it is at full throttle for the
// first 60 %, brakes for 20 % and coasts for the rest. To play another game's habits, change
// `input()` between calls: only the car's motion, pedals, fuel level and lap clock are overwritten.
class Driver {
 public:
  explicit Driver(track::TrackLibrary library = {},
                  std::vector<track::Point> circuit = track::testing::lopsided_loop());

  // Drives the whole lap and crosses the line, where the game tells the time at once.
  const LapSummary& drive_lap(double time_ms);

  // Drives on, at `pace_ms` a lap, until the game's lap time reads `lap_ms`.
  void drive_to(double lap_ms);

  // Puts the car where it is at that lap time, earlier or later, and feeds one sample.
  void jump_to(double lap_ms);

  // Raises the lap counter and feeds the first sample of the next lap. No time is told.
  void cross_line();

  // Feeds `sample` as it stands, `dt_ms` after the one before.
  void feed(double dt_ms);

  void move_to_circuit(std::vector<track::Point> circuit);

  games::SessionInput& input() { return sample.input; }
  double circuit_length_m() const { return circuit_.length(); }

  // The updates of one kind so far.
  template <typename Update>
  std::vector<Update> reported() const {
    std::vector<Update> found;
    for (const SessionUpdate& update : updates) {
      if (const auto* wanted = std::get_if<Update>(&update)) {
        found.push_back(*wanted);
      }
    }
    return found;
  }

  Settings settings;
  LiveSession session;
  games::Sample sample;
  normalized::NormalizedFrame frame = normalized::empty_frame();
  SessionUpdates updates;

  double pace_ms = 60'000;
  double interval_ms = 20;
  double fuel_per_lap = 2.5;
  // Whether the samples carry the game's own lap fraction, to be preferred for the delta.
  bool gives_lap_fraction = false;

 private:
  void place_car(double lap_ms);

  track::TrackLine circuit_;
  derived::DerivedState derived_;
  double now_ms_ = 0;
  double lap_ms_ = 0;
  double fuel_at_line_ = 100;
};

// How far the progress in the trace of a lap driven at an even pace strays from the share of the
// lap's time, and the share of the trace's points that have a progress at all.
struct ProgressFit {
  double worst_error = 0;
  double coverage = 0;
};

ProgressFit progress_fit(const LapRecord& lap);

}  // namespace corvane::session::testing
