/*
 * Drives the program through a simulated race, then judges what it stored and what it cost. drive
 * takes one RaceMinute sample after each 3600 packets, judge_laps matches the feed's laps with the
 * stored rows, and judge_level compares an early stretch of samples with the last one.
 * run_long_race keeps the order that these need: all packets sent, saved notices awaited, page
 * closed, program stopped, and only then the data folder read.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "commands.h"
#include "data_folder_check.h"
#include "live_program.h"
#include "process_usage.h"
#include "work_folder.h"

// A race of many hours sent as fast as the program takes it. Every lap driven must be stored with
// the time the game gave it, and the program's memory and processor time per packet must stay
// level: the medians over the race minutes of the last part of the race may exceed those of the
// first part after the warm-up by no more than the allowed growth.
namespace corvane::endurance {
namespace {

// 3600 packets, 60 for each second of the race.
constexpr uint64_t packets_per_race_minute = 60 * 60;
constexpr uint64_t minutes_per_hour = 60;
// Growth is a fraction of the earlier median: 0.10 lets 200 MiB become 220 MiB.
constexpr double allowed_memory_growth = 0.10;
constexpr double allowed_time_growth = 0.25;
constexpr auto save_patience = std::chrono::seconds(120);
constexpr size_t examples_shown = 5;

// The two times are averages over this minute's packets alone, the memory is a snapshot at its
// end, and laps_saved is a running total since the page opened.
struct RaceMinute {
  uint64_t minute = 0;
  double cpu_us_per_packet = 0;
  double wall_us_per_packet = 0;
  double rss_mib = 0;
  double pss_mib = 0;
  size_t laps_saved = 0;
};

// A day's race is compared by its first hour after ten minutes of warm-up, and its last hour; a
// shorter one by the same shares of it.
struct Parts {
  uint64_t warm_up_minutes;
  uint64_t compared_minutes;
};

// A race of 1440 minutes gives 10 and 60. One of 60 minutes gives 5 and 10, so minutes 6-15 are
// compared with 51-60. Below 6 minutes the integer division would leave nothing to compare; the
// one-hour minimum in run_long_race rules that out.
Parts parts_of(uint64_t race_minutes) {
  return {std::min<uint64_t>(10, race_minutes / 12), std::min<uint64_t>(60, race_minutes / 6)};
}

// The member pointer lets one loop in judge_level take the median of whichever figure a row names.
struct Measure {
  std::string_view name;
  std::string_view unit;
  double RaceMinute::* value;
  // None for a figure that is shown and not judged.
  std::optional<double> allowed_growth;
};

// The wall time moves with whatever else the machine does, so only the processor time is judged.
const Measure measures[] = {
    {"PSS", "MiB", &RaceMinute::pss_mib, allowed_memory_growth},
    {"RSS", "MiB", &RaceMinute::rss_mib, allowed_memory_growth},
    {"processor time", "µs/packet", &RaceMinute::cpu_us_per_packet, allowed_time_growth},
    {"wall time", "µs/packet", &RaceMinute::wall_us_per_packet, std::nullopt},
};

// Sorts a copy, so the samples keep their order in time. The values 5, 9, 7 give 7, and 5, 7, 9,
// 11 give 8. The span must not be empty, as there would be no middle value to read.
double median(std::span<const RaceMinute> minutes, double RaceMinute::* value) {
  std::vector<double> values;
  for (const RaceMinute& minute : minutes) {
    values.push_back(minute.*value);
  }
  std::ranges::sort(values);
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Prints a line for each measure; false when a judged one grew too much.
bool judge_level(std::span<const RaceMinute> minutes) {
  const Parts parts = parts_of(minutes.size());
  // Warm-up and both compared parts take at most 5/12 of the race, so the two parts cannot
  // overlap.
  const auto first = minutes.subspan(parts.warm_up_minutes, parts.compared_minutes);
  const auto last = minutes.last(parts.compared_minutes);
  fmt::print("level: medians of race minutes {}-{} against {}-{}\n", first.front().minute,
             first.back().minute, last.front().minute, last.back().minute);
  bool level = true;
  for (const Measure& measure : measures) {
    const double before = median(first, measure.value);
    const double after = median(last, measure.value);
    // A median going from 200 to 215 is a growth of 0.075, shown as +7.5% and within a limit of
    // 0.10. A figure that shrinks gives a negative growth and holds.
    const double growth = after / before - 1;
    std::string verdict = "shown only: it moves with the machine's load";
    if (measure.allowed_growth) {
      const bool holds = growth <= *measure.allowed_growth;
      // The loop goes on after a failed measure, so the report shows them all.
      level = level && holds;
      verdict = fmt::format("at most {:+.0f}%: {}", *measure.allowed_growth * 100,
                            holds ? "level" : "GREW");
    }
    fmt::print("  {:<15} {:9.2f} -> {:9.2f} {:<10} {:+6.1f}%  {}\n", measure.name, before, after,
               measure.unit, growth * 100, verdict);
  }
  return level;
}

// Prints what differs; true when every lap driven was stored once, with its time.
bool judge_laps(std::span<const SentLap> sent, std::span<const StoredLapRow> stored) {
  // A multimap, since several stored rows may carry the same lap number. Each driven lap takes one
  // row away, so a lap stored twice leaves its second row here and is reported as not driven.
  std::multimap<int32_t, double> left;
  std::map<std::string, size_t> sessions;
  for (const StoredLapRow& lap : stored) {
    left.emplace(lap.lap, lap.time_ms);
    ++sessions[lap.session_id];
  }
  std::vector<SentLap> missing;
  for (const SentLap& lap : sent) {
    const auto [from, to] = left.equal_range(lap.lap);
    // Driven times are whole milliseconds and stored ones are doubles: 90123 matches a stored
    // 90123.3 but not 90124.
    const auto same = std::find_if(
        from, to, [&](const auto& found) { return std::abs(found.second - lap.time_ms) < 0.5; });
    if (same == to) {
      missing.push_back(lap);
    } else {
      left.erase(same);
    }
  }
  fmt::print("laps: {} driven, {} stored in {} session(s), {} missing, {} not driven\n",
             sent.size(), stored.size(), sessions.size(), missing.size(), left.size());
  // The min keeps first() within the list when fewer laps are missing than may be shown.
  for (const SentLap& lap : std::span(missing).first(std::min(missing.size(), examples_shown))) {
    fmt::print("  missing: lap {} of {} ms\n", lap.lap, lap.time_ms);
  }
  size_t shown = 0;
  for (auto lap = left.begin(); lap != left.end() && shown < examples_shown; ++lap, ++shown) {
    fmt::print("  not driven: lap {} of {} ms\n", lap->first, lap->second);
  }
  return missing.empty() && left.empty();
}

Status write_figures(const Path& file, std::span<const RaceMinute> minutes) {
  std::string csv = "race_minute,cpu_us_per_packet,wall_us_per_packet,rss_mib,pss_mib,laps_saved\n";
  for (const RaceMinute& minute : minutes) {
    csv +=
        fmt::format("{},{:.3f},{:.3f},{:.2f},{:.2f},{}\n", minute.minute, minute.cpu_us_per_packet,
                    minute.wall_us_per_packet, minute.rss_mib, minute.pss_mib, minute.laps_saved);
  }
  return write_file(file, csv);
}

Result<std::vector<RaceMinute>> drive(LiveProgram& live, RaceFeed& feed, uint64_t race_minutes) {
  std::vector<RaceMinute> minutes;
  // A race of 1440 minutes reports every 60 and one of 60 minutes every 10. The lower bound of 1
  // keeps the remainder below from dividing by zero.
  const uint64_t report_every = std::max<uint64_t>(1, parts_of(race_minutes).compared_minutes);
  // The baseline is read after the program has started and connected, so that work is not charged
  // to the first minute.
  ProcessUsage before = TRY(process_usage(live.process.pid()));
  Instant started = SteadyClock::now();
  for (uint64_t minute = 1; minute <= race_minutes; ++minute) {
    // Returns when the last packet is sent, not when it is shown, so a few dozen packets may spill
    // into the next sample, little against 3600.
    TRY(live.feed(feed, packets_per_race_minute));
    const ProcessUsage usage = TRY(process_usage(live.process.pid()));
    const Instant now = SteadyClock::now();
    constexpr double us_per_s = 1e6;
    constexpr auto packets = static_cast<double>(packets_per_race_minute);
    // 0.36 s of processor time over 3600 packets is 100 µs each. The wall time comes in
    // milliseconds, hence the factor of 1000.
    minutes.push_back({.minute = minute,
                       .cpu_us_per_packet = (usage.cpu_s - before.cpu_s) * us_per_s / packets,
                       .wall_us_per_packet = elapsed_ms(started, now) * 1000 / packets,
                       .rss_mib = usage.rss_mib,
                       .pss_mib = usage.pss_mib,
                       .laps_saved = live.page->lap_notices_seen("saved")});
    before = usage;
    started = now;
    if (minute % report_every == 0) {
      const RaceMinute& last = minutes.back();
      fmt::print(
          "{:3}:{:02} of race: {:5} laps driven, {:5} saved, PSS {:7.1f} MiB, RSS {:7.1f} "
          "MiB, {:6.2f} µs/packet on a processor, {:6.2f} µs/packet of wall time\n",
          minute / minutes_per_hour, minute % minutes_per_hour, feed.laps().size(), last.laps_saved,
          last.pss_mib, last.rss_mib, last.cpu_us_per_packet, last.wall_us_per_packet);
      // Makes progress visible at once when the output goes to a pipe or a file, where it would
      // otherwise be buffered.
      std::fflush(stdout);
    }
  }
  return minutes;
}

}  // namespace

Status run_long_race(const Arguments& arguments) {
  const double hours = TRY(arguments.number<double>("--hours", 24));
  // 1.5 hours become 90 minutes. A negative figure is raised to 0 before the cast, which is
  // undefined for negative values, and then fails the check below.
  const auto race_minutes = static_cast<uint64_t>(std::max(0.0, std::round(hours * 60)));
  if (race_minutes < minutes_per_hour) {
    return fail("--hours must be at least 1, for enough race minutes to compare");
  }
  const Path work = TRY(make_work_folder(arguments.option("--work"), "race"));
  fmt::print("a race of {} minutes, {} packets; the program's data and log are in {}\n",
             race_minutes, race_minutes * packets_per_race_minute, work.string());

  auto [feed, options] = TRY(LiveProgram::prepare(work, arguments.option("--devtools")));
  LiveProgram live = TRY(LiveProgram::start(options, feed));
  const Instant started = SteadyClock::now();
  const std::vector<RaceMinute> minutes = TRY(drive(live, feed, race_minutes));
  fmt::print("sent in {:.0f} s\n", elapsed_ms(started) / 1000);

  // The result is not used: a lap that never gets stored shows up in judge_laps as missing.
  live.page->await_lap_notices("saved", feed.laps().size(), save_patience);
  const std::vector<LapNotice> notices = live.page->take_lap_notices();
  // The notices are held by the page, so they are taken before it is closed.
  const auto errors = std::ranges::count(notices, "error", &LapNotice::state);
  live.page.reset();
  TRY(live.process.stop());

  // Written before any judgement, so the figures are there for a race that fails too.
  TRY(write_figures(work / "figures.csv", minutes));
  const std::vector<StoredLapRow> stored = TRY(read_stored_laps(options.data_dir));
  // Both judgements run before either result is tested, so a lost lap does not hide the report on
  // memory and time.
  const bool laps_kept = judge_laps(feed.laps(), stored);
  const bool level = judge_level(minutes);
  const std::vector<std::string> damaged = damaged_files(options.data_dir);
  for (const std::string& problem : damaged) {
    fmt::print("damaged: {}\n", problem);
  }
  if (errors > 0) {
    fmt::print("the program reported {} failed lap writes\n", errors);
  }
  if (!laps_kept || !level || !damaged.empty() || errors > 0) {
    return fail("the long race failed");
  }
  fmt::print("the long race passed\n");
  return {};
}

}  // namespace corvane::endurance
