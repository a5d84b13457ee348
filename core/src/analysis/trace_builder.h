#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/trace.h"

namespace corvane::analysis {

// The channels that a live lap's trace records, in the order in which it holds them.
inline constexpr auto trace_channels = std::to_array<std::string_view>({
    "vehicle.speed",
    "engine.rpm",
    "engine.rpmRatio",
    "transmission.gear",
    "inputs.throttle",
    "inputs.brake",
    "inputs.clutch",
    "inputs.steering",
    "steering.wheelRotation",
    "timing.lapProgress",
    "delta.live",
    "motion.position.x",
    "motion.position.z",
    "motion.pitch",
    "motion.yaw",
    "motion.roll",
    "motion.angularVelocity.y",
    "motion.gLateral",
    "motion.gLongitudinal",
    "motion.gVertical",
    "vehicle.bodyHeight",
    "road.banking",
    "road.inclination",
    "engine.boost",
    "engine.oilPressure",
    "engine.waterTemp",
    "engine.oilTemp",
    "fuel.level",
    "tyres.fl.temperature",
    "tyres.fr.temperature",
    "tyres.rl.temperature",
    "tyres.rr.temperature",
    "tyres.fl.pressure",
    "tyres.fr.pressure",
    "tyres.rl.pressure",
    "tyres.rr.pressure",
    "tyres.fl.wear",
    "tyres.fr.wear",
    "tyres.rl.wear",
    "tyres.rr.wear",
    "tyres.fl.slip",
    "tyres.fr.slip",
    "tyres.rl.slip",
    "tyres.rr.slip",
    "brakes.fl.temperature",
    "brakes.fr.temperature",
    "brakes.rl.temperature",
    "brakes.rr.temperature",
    "suspension.fl.height",
    "suspension.fr.height",
    "suspension.rl.height",
    "suspension.rr.height",
    "surface.fl",
    "surface.fr",
    "surface.rl",
    "surface.rr",
    "alerts.wheelspin",
    "alerts.lockup",
    "alerts.offTrackSurface",
    "flags.absActive",
    "flags.tcsActive",
    "flags.asmActive",
    "flags.drsActive",
    "flags.inPitLane",
    "car.brakeBias",
    "car.tcLevel",
    "car.absLevel",
    "car.engineMap",
    "hybrid.ersStore",
    "hybrid.ersMode",
    "hybrid.battery",
    "extended.energyRecovery",
});

// The trace of the lap being driven. All its lists have the same length.
struct LapTraceBuilder {
  std::vector<float> time;
  std::vector<float> distance;
  std::array<std::vector<float>, trace_channels.size()> columns;
  // The lap time from which the next point may be recorded.
  double next_sample_ms = 0;
};

// Empties the builder for a new lap.
void new_trace(LapTraceBuilder& builder);

// Offers one frame, its values indexed by channel slot. It becomes a point when one is due and
// the trace is not full. `gear` stands in for the frame's: −1 for reverse, 0 for neutral, as the
// lap's samples hold it, or absent.
void push_trace_sample(LapTraceBuilder& builder, std::span<const double> frame, double lap_time_ms,
                       double lap_distance_m, double gear);

// Drops the points after `lap_time_ms`, when the game has wound the lap back to there.
void rewind_trace(LapTraceBuilder& builder, double lap_time_ms);

// Takes the lap out and leaves the builder empty. Channels that the game never gave are dropped;
// a lap without a point has no trace.
std::optional<LapTrace> finish_trace(LapTraceBuilder& builder);

}  // namespace corvane::analysis
