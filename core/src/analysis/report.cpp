/*
 * Turns the analyses of a session's laps into one coaching report. The laps are narrowed in steps,
 * from valid to clean to those with splits, and these feed the counts, the lap statistics and the
 * comparison by section in turn. For the comparison the lap is cut at its corners into stretches
 * that join end to end; each compared lap is timed through each stretch, and its loss is its time
 * over the best plausible one. A LapSelection holds pointers into the caller's laps, which is how
 * a loss finds its way back to the right entry of the report.
 */
#include "analysis/report.h"

#include <algorithm>

#include "analysis/corners.h"
#include "analysis/findings.h"
#include "analysis/lap_selection.h"
#include "analysis/splits.h"
#include "analysis/statistics.h"
#include "base/numbers.h"

namespace corvane::analysis {
namespace {

constexpr size_t min_compared_laps = 2;

// A section time below this share of the median comes from a cut or a glitch, not from driving.
constexpr double plausible_share = 0.85;

struct ExpectedChannel {
  std::string_view id;
  MissingInput input;
};

// For tyres and brakes only the front left wheel's channel is looked up; it answers for the whole
// set.
constexpr ExpectedChannel expected_channels[] = {
    {"inputs.brake", MissingInput::brake},
    {"inputs.throttle", MissingInput::throttle},
    {"inputs.steering", MissingInput::steering},
    {"alerts.lockup", MissingInput::lockup},
    {"tyres.fl.temperature", MissingInput::tyre_temperature},
    {"tyres.fl.pressure", MissingInput::tyre_pressure},
    {"tyres.fl.wear", MissingInput::tyre_wear},
    {"brakes.fl.temperature", MissingInput::brake_temperature},
};

std::vector<MissingInput> missing_channels(std::span<const LapAnalysis> laps) {
  std::vector<MissingInput> missing;
  for (const ExpectedChannel& channel : expected_channels) {
    const auto carries = [&](const LapAnalysis& lap) {
      return std::ranges::find(lap.channels, channel.id) != lap.channels.end();
    };
    // One lap with the channel is enough, even an invalid one. none_of is true of an empty list,
    // so without the first test a report on no laps would call every input missing.
    if (!laps.empty() && std::ranges::none_of(laps, carries)) {
      missing.push_back(channel.input);
    }
  }
  return missing;
}

// Filled by position: the order must stay that of the members of LapLoss.
LapLoss lap_loss_entry(const LapAnalysis& lap, std::optional<double> loss_ms) {
  return {lap.lap_id, lap.lap, lap.time_ms, lap.valid, loss_ms};
}

void add_lap_statistics(CoachingReport& report, const LapSelection& clean) {
  if (clean.empty()) {
    return;
  }
  const std::vector<double> times_ms = collect(clean, &LapAnalysis::time_ms);
  // Of equal times the earlier lap is the best. Its loss is 0 by definition, unlike the loss in
  // the list of laps, which is measured against the best sections.
  report.best_lap = lap_loss_entry(*std::ranges::min(clean, {}, &LapAnalysis::time_ms), 0);
  report.average_ms = mean(times_ms);
  if (times_ms.size() > 1) {
    report.consistency_ms = standard_deviation(times_ms);
  }
}

// The position of the shortest time that is not too good to be true.
std::optional<size_t> best_plausible(const std::vector<double>& times_ms) {
  const std::optional<double> typical_ms = median(times_ms);
  std::optional<size_t> best;
  for (size_t i = 0; typical_ms && i < times_ms.size(); ++i) {
    // With times of 19,000, 19,000 and 15,000 ms the median is 19,000 and the limit 16,150, so the
    // third is passed over. The strict comparison keeps the earlier of two equal times.
    if (times_ms[i] >= plausible_share * *typical_ms && (!best || times_ms[i] < times_ms[*best])) {
      best = i;
    }
  }
  return best;
}

// A stretch of the lap, timed on every compared lap.
struct Section {
  // Null in no section: it is one of the compared laps, and points into the caller's laps.
  const LapAnalysis* best_lap;
  double best_ms;
  std::vector<double> losses_ms;  // One for each compared lap.
};

std::optional<Section> time_section(const LapSelection& laps, double from, double to) {
  // The figure is a plain double, so collect() drops nothing and position i here is position i in
  // `laps`. Both the choice of the best lap and the losses by lap depend on that.
  std::vector<double> times_ms = collect(laps, [&](const LapAnalysis* lap) {
    return time_at_fraction(lap->splits, to) - time_at_fraction(lap->splits, from);
  });
  const std::optional<size_t> best = best_plausible(times_ms);
  if (!best) {
    return std::nullopt;
  }
  const double best_ms = times_ms[*best];
  // A lap faster than the best plausible time, such as one that cut the corner, loses 0 here; a
  // negative loss would make up for time lost elsewhere.
  const auto loss_ms = [&](double time_ms) { return std::max(0.0, time_ms - best_ms); };
  return Section{laps[*best], best_ms, collect(times_ms, loss_ms)};
}

// The run to the first corner, then one section for each corner.
std::vector<std::optional<Section>> time_sections(const LapSelection& laps,
                                                  std::span<const Corner> corners) {
  // Holds one entry more than there are corners: entry 0 is the run to the first, entry n belongs
  // to corner n. Without corners the whole lap is one section.
  std::vector<std::optional<Section>> sections;
  double from = 0;
  for (const Corner& corner : corners) {
    // A section starts a little before its corner, so that the braking falls inside it. For a
    // corner right after the line the start is held at 0, and the run before it has no length.
    const double to = std::max(corner.position - section_lead_frac, 0.0);
    sections.push_back(time_section(laps, from, to));
    from = to;
  }
  sections.push_back(time_section(laps, from, 1));
  return sections;
}

ZoneFigures typical_figures(const Corner& corner) {
  // Laps that lack an optional figure are left out of its median, since collect() skips empty
  // values.
  const auto median_figure = [&](auto member) {
    return median_of(corner.visits,
                     [&](const CornerVisit& visit) { return visit.figures.*member; });
  };
  // The median speed, and only then its km/h: of an even number of laps they differ in the last
  // digit.
  const auto median_kmh = [&](auto member) {
    return median_of(corner.visits, [&](const CornerVisit& visit) { return visit.zone->*member; })
               .value_or(no_value) *
           kmh_per_mps;
  };
  return {
      .start_m = median_figure(&ZoneFigures::start_m).value_or(no_value),
      .entry_kmh = median_kmh(&BrakeZone::entry_speed),
      .min_kmh = median_kmh(&BrakeZone::min_speed),
      .peak_brake = median_figure(&ZoneFigures::peak_brake).value_or(no_value),
      .time_to_peak_s = median_figure(&ZoneFigures::time_to_peak_s).value_or(no_value),
      .coast_s = median_figure(&ZoneFigures::coast_s).value_or(no_value),
      .full_throttle_m = median_figure(&ZoneFigures::full_throttle_m),
  };
}

// Absent means that no lap has lockup data for this corner; 0 means that some have it and none
// locked up.
std::optional<uint32_t> count_lockup_laps(const Corner& corner) {
  std::optional<uint32_t> count;
  for (const CornerVisit& visit : corner.visits) {
    if (visit.zone->lockup.has_value()) {
      count = count.value_or(0) + (*visit.zone->lockup ? 1 : 0);
    }
  }
  return count;
}

ReportZone describe_corner(size_t number, const Corner& corner, const Section& section) {
  // Null when the fastest lap through the section did not brake at this corner; the fields taken
  // from it are then absent or zero.
  const CornerVisit* best = corner.visit_of(section.best_lap);
  const ZoneFigures typical = typical_figures(corner);
  const std::vector<double> braking_points_m =
      collect(corner.visits, [](const CornerVisit& visit) { return visit.figures.start_m; });
  return {
      .zone = static_cast<uint32_t>(number),
      .start_m = typical.start_m,
      .laps = static_cast<uint32_t>(corner.visits.size()),
      .best_lap = section.best_lap->lap,
      .best_lap_id = section.best_lap->lap_id,
      .best_start_fraction = best ? std::optional(best->zone->start_frac) : std::nullopt,
      .best_section_ms = section.best_ms,
      .typical_loss_ms = median(section.losses_ms).value_or(0),
      .typical = typical,
      .best = best ? best->figures : ZoneFigures{},
      .brake_point_spread_m = standard_deviation(braking_points_m),
      .lockup_laps = count_lockup_laps(corner),
  };
}

// One section without a time voids the sum, as a total with a gap in it would pass for an
// impossibly fast lap.
std::optional<double> sum_of_bests_ms(std::span<const std::optional<Section>> sections) {
  double sum_ms = 0;
  for (const std::optional<Section>& section : sections) {
    if (!section) {
      return std::nullopt;
    }
    sum_ms += section->best_ms;
  }
  return sum_ms;
}

// Here a section without a time adds nothing, so the lap still gets a loss from the others.
double total_loss_ms(std::span<const std::optional<Section>> sections, size_t compared_lap) {
  double loss_ms = 0;
  for (const std::optional<Section>& section : sections) {
    loss_ms += section ? section->losses_ms[compared_lap] : 0;
  }
  return loss_ms;
}

// `compared` points into `laps`.
void compare_sections(CoachingReport& report, std::span<const LapAnalysis> laps,
                      const LapSelection& compared) {
  const std::vector<Corner> corners = find_corners(compared);
  const std::vector<std::optional<Section>> sections = time_sections(compared, corners);
  for (size_t number = 1; number <= corners.size(); ++number) {
    // Index 0 is the run to the first corner, so the corner's number from 1 fits `sections`
    // directly but needs one less in `corners`. A skipped corner leaves a gap in the numbers.
    if (const std::optional<Section>& section = sections[number]) {
      report.zones.push_back(describe_corner(number, corners[number - 1], *section));
    }
  }
  if (!report.zones.empty()) {
    report.theoretical_best_ms = sum_of_bests_ms(sections);
  }
  for (size_t i = 0; i < compared.size(); ++i) {
    // The distance between the pointers gives the lap's place in the input, and `report.laps` has
    // the same order. Laps that were not compared keep an absent loss.
    const auto position = static_cast<size_t>(compared[i] - laps.data());
    report.laps[position].loss_ms = total_loss_ms(sections, i);
  }
}

}  // namespace

CoachingReport coaching_report(std::span<const LapAnalysis> laps) {
  const LapSelection valid = valid_laps(laps);
  const LapSelection clean = clean_laps(valid);
  const LapSelection compared = laps_with_splits(clean);

  CoachingReport report;
  report.laps_analysed = static_cast<uint32_t>(laps.size());
  report.valid_laps = static_cast<uint32_t>(valid.size());
  report.missing = missing_channels(laps);
  // Must come before compare_sections(), which writes the losses into these entries by position.
  for (const LapAnalysis& lap : laps) {
    report.laps.push_back(lap_loss_entry(lap, std::nullopt));
  }
  add_lap_statistics(report, clean);

  report.not_enough_laps = compared.size() < min_compared_laps;
  if (!report.not_enough_laps) {
    compare_sections(report, laps, compared);
    // The findings are drawn from the report itself, so the comparison has to be done first.
    report.findings = coaching_findings(report, laps);
    report.notes = tyre_and_fuel_notes(laps);
  }
  return report;
}

}  // namespace corvane::analysis
