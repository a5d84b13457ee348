/*
 * Turns a report's corner figures and the laps' own figures into lists of findings. Helpers append
 * to a vector passed by reference, and make_finding builds each entry and rounds its values.
 * coaching_findings goes from corners to pace, track limits and habits, then ranks by gain and
 * cuts the tail. The ranking is stable, so the order of those calls decides the order of findings
 * without a gain. tyre_and_fuel_notes builds a separate list in a fixed order, unranked.
 */
#include "analysis/findings.h"

#include <algorithm>
#include <cmath>

#include "analysis/lap_selection.h"
#include "analysis/statistics.h"
#include "base/numbers.h"

namespace corvane::analysis {
namespace {

constexpr size_t max_findings = 40;

// The least that is worth a word to the driver.
namespace notable {
// These limits are inclusive: a figure equal to its limit is reported.
constexpr double corner_loss_ms = 80;
constexpr double brake_point_m = 8;
constexpr double corner_speed_kmh = 3;
constexpr double peak_brake_pct = 10;
constexpr double brake_build_s = 0.15;
constexpr double throttle_point_m = 10;
constexpr double corner_coasting_s = 0.2;
constexpr double brake_point_spread_m = 10;
constexpr uint64_t lockup_laps_pct = 30;
constexpr double theoretical_gain_ms = 150;
constexpr double inconsistency_ms = 500;
constexpr uint32_t consistency_laps = 3;
constexpr double lap_coasting_pct = 8;
constexpr double limiter_pct = 3;
constexpr double wheelspins_per_lap = 2;
constexpr double tyre_imbalance_c = 8;
}  // namespace notable

using Values = std::map<std::string, double>;

Finding make_finding(std::string kind, std::optional<uint32_t> zone, std::optional<double> gain_ms,
                     Values values) {
  // Rounding comes after the callers have compared the exact figures with their limits, so it
  // cannot change what is reported. The gain stays unrounded for the ranking.
  for (auto& [name, value] : values) {
    value = round_to(value, 2);
  }
  return {std::move(kind), zone, gain_ms, std::move(values)};
}

// A finding about the session as a whole, without a gain that could be put on it.
Finding remark(std::string kind, Values values) {
  return make_finding(std::move(kind), std::nullopt, std::nullopt, std::move(values));
}

// What the corner's best lap did differently from the typical one.
void coach_corner(std::vector<Finding>& findings, const ReportZone& corner) {
  // The vector already holds earlier corners' findings, so only a change in its size shows whether
  // this corner got any advice.
  const size_t findings_before = findings.size();
  // Each piece of advice carries the corner's whole loss as its gain, not a share of it, so the
  // gains of one corner must not be added up.
  const auto advise = [&](std::string kind, Values values) {
    findings.push_back(
        make_finding(std::move(kind), corner.zone, corner.typical_loss_ms, std::move(values)));
  };
  const ZoneFigures& best = corner.best;
  const ZoneFigures& typical = corner.typical;
  // Positive when the best lap braked further along the lap: 1008 m against 1000 m is 8 m later,
  // 992 m is -8.
  const double later_m = best.start_m - typical.start_m;
  const double faster_kmh = best.min_kmh - typical.min_kmh;

  if (later_m >= notable::brake_point_m) {
    advise("brakeLater", {{"m", later_m}, {"bestM", best.start_m}, {"typicalM", typical.start_m}});
  }
  // Braking earlier is advised only if it came with a gain in minimum speed too small for
  // carryMoreSpeed, such as 101 against 100 km/h. Braking earlier at the same speed gives no
  // advice.
  if (faster_kmh >= notable::corner_speed_kmh) {
    advise("carryMoreSpeed",
           {{"kmh", faster_kmh}, {"bestKmh", best.min_kmh}, {"typicalKmh", typical.min_kmh}});
  } else if (-later_m >= notable::brake_point_m && faster_kmh > 0) {
    advise("brakeEarlier",
           {{"m", -later_m}, {"bestM", best.start_m}, {"typicalM", typical.start_m}});
  }
  // A quicker build-up is mentioned only when the peaks are less than 10 points apart or the best
  // lap's is lower.
  if (best.peak_brake - typical.peak_brake >= notable::peak_brake_pct) {
    advise("harderInitialBrake",
           {{"bestPct", best.peak_brake}, {"typicalPct", typical.peak_brake}});
  } else if (typical.time_to_peak_s - best.time_to_peak_s >= notable::brake_build_s) {
    advise("fasterBrakeBuild",
           {{"bestS", best.time_to_peak_s}, {"typicalS", typical.time_to_peak_s}});
  }
  if (typical.full_throttle_m && best.full_throttle_m) {
    const double earlier_m = *typical.full_throttle_m - *best.full_throttle_m;
    if (earlier_m >= notable::throttle_point_m) {
      advise("earlierThrottle", {{"m", earlier_m}});
    }
  }
  if (const double extra_s = typical.coast_s - best.coast_s;
      extra_s >= notable::corner_coasting_s) {
    advise("lessCoasting", {{"s", extra_s}, {"bestS", best.coast_s}});
  }
  // No single difference stood out, yet the corner still costs time, so the finding names the lap
  // to look at.
  if (findings.size() == findings_before) {
    advise("sectionLoss", {{"bestLap", corner.best_lap}});
  }
}

void add_corner_findings(std::vector<Finding>& findings, const ReportZone& corner) {
  // Only the advice on lost time depends on these conditions. Spread and lockups below are judged
  // for every corner, and carry no gain.
  if (corner.typical_loss_ms >= notable::corner_loss_ms && corner.best_start_fraction) {
    coach_corner(findings, corner);
  }
  if (corner.brake_point_spread_m >= notable::brake_point_spread_m) {
    findings.push_back(make_finding("inconsistentBrakePoint", corner.zone, std::nullopt,
                                    {{"m", corner.brake_point_spread_m}}));
  }
  const uint32_t locked = corner.lockup_laps.value_or(0);
  // Compares shares without dividing: 3 of 10 laps gives 300 >= 300, 2 of 10 gives 200 < 300. The
  // 64-bit product cannot overflow, and the test for zero keeps out a corner with no laps, where 0
  // >= 0 would hold.
  if (locked > 0 && uint64_t{100} * locked >= notable::lockup_laps_pct * corner.laps) {
    findings.push_back(make_finding("lockups", corner.zone, std::nullopt,
                                    {{"laps", locked}, {"of", corner.laps}}));
  }
}

void add_pace_findings(std::vector<Finding>& findings, const CoachingReport& report) {
  if (report.best_lap && report.theoretical_best_ms) {
    const double gain_ms = report.best_lap->time_ms - *report.theoretical_best_ms;
    if (gain_ms >= notable::theoretical_gain_ms) {
      findings.push_back(make_finding(
          "theoreticalBest", std::nullopt, gain_ms,
          {{"theoreticalMs", *report.theoretical_best_ms}, {"bestMs", report.best_lap->time_ms}}));
    }
  }
  // An absent optional compares less than any number, so this test also guards the dereference
  // below.
  if (report.consistency_ms >= notable::inconsistency_ms &&
      report.valid_laps >= notable::consistency_laps) {
    findings.push_back(remark("consistency", {{"s", *report.consistency_ms / 1000}}));
  }
}

// Over all laps, since leaving the track is what makes many of them invalid.
void add_track_limits_finding(std::vector<Finding>& findings, std::span<const LapAnalysis> laps) {
  double excursions = 0;
  double laps_off = 0;
  for (const LapAnalysis& lap : laps) {
    // False for a lap without the figure too, which makes the dereference valid.
    if (lap.aids.off_tracks > 0u) {
      excursions += *lap.aids.off_tracks;
      ++laps_off;
    }
  }
  if (excursions > 0) {
    findings.push_back(remark("trackLimits", {{"count", excursions}, {"laps", laps_off}}));
  }
}

void add_habit_findings(std::vector<Finding>& findings, const LapSelection& valid) {
  const auto habit = [&](const char* kind, const char* name, double threshold, auto figure) {
    // The comparison fails when there is no median, so `*typical` is read only when it exists.
    if (const std::optional<double> typical = median_of(valid, figure); typical >= threshold) {
      findings.push_back(remark(kind, {{name, *typical}}));
    }
  };
  habit("coasting", "pct", notable::lap_coasting_pct, &LapAnalysis::coasting_pct);
  habit("limiter", "pct", notable::limiter_pct,
        [](const LapAnalysis* lap) { return lap->engine.limiter_pct; });
  habit("wheelspin", "perLap", notable::wheelspins_per_lap,
        [](const LapAnalysis* lap) { return lap->aids.wheelspins; });
}

using WheelFigures = std::array<double, 4>;

// The median of a figure for each wheel; nothing unless all four have one.
template <typename Figure>
std::optional<WheelFigures> wheel_medians(const LapSelection& laps, Figure figure) {
  // Each wheel's median is taken on its own, so the four figures may stem from different laps.
  WheelFigures medians{};
  for (size_t wheel = 0; wheel < medians.size(); ++wheel) {
    const std::optional<double> typical = median_of(laps, [&](const LapAnalysis* lap) {
      // std::invoke lets the figure be a member pointer, as for temperatures, or a function, as
      // for wear.
      return lap->wheels ? std::invoke(figure, (*lap->wheels)[wheel]) : std::nullopt;
    });
    if (!typical) {
      return std::nullopt;
    }
    medians[wheel] = *typical;
  }
  return medians;
}

Finding wheel_note(std::string kind, const WheelFigures& figures) {
  // Relies on the wheel order of LapAnalysis::wheels: front left, front right, rear left, rear
  // right.
  const auto [fl, fr, rl, rr] = figures;
  return remark(std::move(kind), {{"fl", fl}, {"fr", fr}, {"rl", rl}, {"rr", rr}});
}

void add_temperature_notes(std::vector<Finding>& notes, const WheelFigures& temperatures) {
  const auto imbalance = [&](const char* kind, const char* side, double side_c, const char* other,
                             double other_c) {
    // The size of the difference decides, but its sign is reported: left 85 and right 93 give a
    // diff of -8.
    if (std::abs(side_c - other_c) >= notable::tyre_imbalance_c) {
      notes.push_back(remark(kind, {{side, side_c}, {other, other_c}, {"diff", side_c - other_c}}));
    }
  };
  const auto [fl, fr, rl, rr] = temperatures;
  imbalance("tyreFrontRear", "front", (fl + fr) / 2, "rear", (rl + rr) / 2);
  imbalance("tyreLeftRight", "left", (fl + rl) / 2, "right", (fr + rr) / 2);
  notes.push_back(wheel_note("tyreTemps", temperatures));
}

// Nothing for a lap on which the tyre was changed.
std::optional<double> wear_over_lap(const Wheel& wheel) {
  // Wear counts up, so a fall from 40 to 0 means a new tyre; counted as -40, it would distort the
  // median. Equal values are kept as no wear.
  if (!wheel.wear_start || !wheel.wear_end || *wheel.wear_end < *wheel.wear_start) {
    return std::nullopt;
  }
  return *wheel.wear_end - *wheel.wear_start;
}

}  // namespace

std::vector<Finding> coaching_findings(const CoachingReport& report,
                                       std::span<const LapAnalysis> laps) {
  std::vector<Finding> findings;
  for (const ReportZone& corner : report.zones) {
    add_corner_findings(findings, corner);
  }
  add_pace_findings(findings, report);
  add_track_limits_finding(findings, laps);
  add_habit_findings(findings, valid_laps(laps));

  // Findings without a gain rank as 0, below those with one, whose limits keep their gains
  // positive. Stability keeps equal ones in the order they were added.
  std::ranges::stable_sort(findings, std::greater(),
                           [](const Finding& finding) { return finding.gain_ms.value_or(0); });
  // Taking the smaller size means resize only ever shortens the list. What goes first is the
  // gainless remarks added last, such as habits.
  findings.resize(std::min(findings.size(), max_findings));
  return findings;
}

std::vector<Finding> tyre_and_fuel_notes(std::span<const LapAnalysis> laps) {
  const LapSelection valid = valid_laps(laps);
  std::vector<Finding> notes;
  if (const auto temperatures = wheel_medians(valid, &Wheel::temp_avg)) {
    add_temperature_notes(notes, *temperatures);
  }
  // Wear is taken over all laps, since tyres wear on invalid ones too; temperatures and fuel use
  // come from valid laps only.
  if (const auto wear = wheel_medians(all_laps(laps), wear_over_lap)) {
    notes.push_back(wheel_note("tyreWear", *wear));
  }
  if (const auto fuel_per_lap = median_of(valid, &LapAnalysis::fuel_used)) {
    notes.push_back(remark("fuelPerLap", {{"perLap", *fuel_per_lap}}));
  }
  return notes;
}

}  // namespace corvane::analysis
