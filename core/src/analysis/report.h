#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/lap_analysis.h"
#include "analysis/zone_figures.h"
#include "base/json/describe.h"

// The driving report: where, over the laps of one session, the driver loses time. Its records
// are written with their members in alphabetical order.

namespace corvane::analysis {

struct LapLoss {
  std::string lap_id;
  uint32_t lap = 0;
  double time_ms = 0;
  bool valid = false;
  // The sum of the lap's losses to the best of each section; absent for a lap not compared.
  std::optional<double> loss_ms;
};
JSON_RECORD(LapLoss, (lap, lap_id, loss_ms, time_ms, valid))

// A corner for which at least half of the compared laps braked, and its section of the lap.
struct ReportZone {
  uint32_t zone = 0;  // From 1, along the lap.
  double start_m = 0;
  uint32_t laps = 0;      // How many braked here.
  uint32_t best_lap = 0;  // The fastest through this section.
  std::string best_lap_id;
  // Absent, with `best` all zero, when the best lap did not brake here.
  std::optional<double> best_start_fraction;
  double best_section_ms = 0;
  double typical_loss_ms = 0;
  ZoneFigures typical;  // Medians over the laps that braked here.
  ZoneFigures best;
  double brake_point_spread_m = 0;
  std::optional<uint32_t> lockup_laps;
};
JSON_RECORD(ReportZone,
            (best, best_lap, best_lap_id, best_section_ms, best_start_fraction,
             brake_point_spread_m, laps, lockup_laps, start_m, typical, typical_loss_ms, zone))

// A channel that would have helped the report, as the page names it.
enum class MissingInput {
  brake,
  throttle,
  steering,
  lockup,
  tyre_temperature,
  tyre_pressure,
  tyre_wear,
  brake_temperature,
};
JSON_ENUM(MissingInput, "brake", "throttle", "steering", "lockup", "tyreTemperature",
          "tyrePressure", "tyreWear", "brakeTemperature")

// A piece of advice or an observation. The page has a text for each kind, and fills the values in.
struct Finding {
  std::string kind;
  std::optional<uint32_t> zone;
  std::optional<double> gain_ms;
  std::map<std::string, double> values;
};
JSON_RECORD(Finding, (gain_ms, kind, values, zone))

struct CoachingReport {
  uint32_t laps_analysed = 0;
  uint32_t valid_laps = 0;
  // The best lap, the average and the consistency (a standard deviation) are of the clean laps.
  std::optional<LapLoss> best_lap;
  std::optional<double> average_ms;
  std::optional<double> consistency_ms;
  std::optional<double> theoretical_best_ms;  // The sum of the best sections.
  std::vector<LapLoss> laps;                  // Every lap given, in that order.
  std::vector<ReportZone> zones;
  std::vector<Finding> findings;      // The largest gain first.
  std::vector<Finding> notes;         // On tyres and fuel.
  std::vector<MissingInput> missing;  // What would have helped and no lap carried.
  // Fewer than two laps could be compared: there are no zones, findings or notes.
  bool not_enough_laps = false;
};
JSON_RECORD(CoachingReport,
            (average_ms, best_lap, consistency_ms, findings, laps, laps_analysed, missing,
             not_enough_laps, notes, theoretical_best_ms, valid_laps, zones))

// Any list of laps has a report, an empty one too.
CoachingReport coaching_report(std::span<const LapAnalysis> laps);

}  // namespace corvane::analysis
