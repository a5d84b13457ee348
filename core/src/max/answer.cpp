/*
 * Turns the intent of a question into the names of the clips to play, from the current frame, the
 * standings and facts about earlier laps. work_out_facts() condenses the lap history first;
 * answer() then picks the function for the intent, and many of these gather their clips in a
 * Reply. The functions at the end turn a number into a clip name, a prefix with a whole number
 * such as "gp12", and clamp or refuse a number out of range. When the value asked for is missing,
 * the answer is a fallback clip such as "f_no_data". Nothing is kept between calls.
 */
#include "max/answer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "base/numbers.h"
#include "base/text.h"
#include "engineer/frame_values.h"
#include "normalized/frame.h"

namespace corvane::max {
namespace {

using engineer::channel;
using engineer::four;
using engineer::is_race;

// The last lap that remind_box() accepts; a later one is asked about again instead of being
// clamped.
constexpr uint32_t remind_lap_max = 70;
constexpr double level_delta_ms = 50;
constexpr double close_gap_ms = 1000;
// Tyres at exactly 105 or 65 degrees still count as fine in tyres().
constexpr double hot_tyre_c = 105;
constexpr double cold_tyre_c = 65;
constexpr double worn_for_comment_pct = 60;
constexpr double worn_for_pit_pct = 70;
// An axle average outside this range gives no answer at all, rather than the nearest clip.
constexpr int64_t pressure_min_kpa = 140;
constexpr int64_t pressure_max_kpa = 200;
constexpr uint32_t max_position = 40;
constexpr uint32_t tyre_age_max = 60;
// A change of pace of up to this much, either way, counts as flat.
constexpr double trend_threshold_ms = 150;

// The index also selects the value in what four() returns, so both have to keep one order. The
// axle averages in pressures() and brakes() rely on it too: 0 and 1 are the front, 2 and 3 the
// rear.
constexpr std::array<std::string_view, 4> corners{"fl", "fr", "rl", "rr"};

// To the nearest whole number, halves away from zero; NaN is 0.
int64_t rounded(double value) {
  return saturate<int64_t>(std::round(value));
}

std::string series(std::string_view prefix, int64_t number) {
  return fmt::format("{}{}", prefix, number);
}

// Builds one answer: the spoken clips, then the comment when comments are on.
class Reply {
 public:
  explicit Reply(bool comments) : comments_(comments) {}

  Reply& say(std::string clip) {
    answer_.clips.push_back(std::move(clip));
    return *this;
  }
  // A lap time takes two clips in a row: 92.3 s is "lt92", then "ltd3".
  Reply& say(const LapTimeClips& time) { return say(time.seconds).say(time.tenths); }
  // Only a view is kept, so the text has to outlive the Reply; the callers here pass literals. It
  // returns nothing and therefore has to come last in a chain of calls.
  void comment(std::string_view clip) { comment_ = clip; }
  void note(std::string text) { answer_.note = std::move(text); }
  bool empty() const { return answer_.clips.empty(); }

  // Puts the comment after all clips, whenever it was set; a later comment() replaces an earlier
  // one. The answer is moved out, so a Reply can be finished only once.
  MaxAnswer finish() {
    if (comments_ && !comment_.empty()) {
      answer_.clips.emplace_back(comment_);
    }
    return std::move(answer_);
  }

 private:
  bool comments_;
  MaxAnswer answer_;
  std::string_view comment_;
};

MaxAnswer no_data() {
  return single_clip("f_no_data");
}

// A missing or zero time means that there is no lap yet, while a time that lap_time_clips()
// refuses counts as no data. The caller's Reply may already hold a comment, which is dropped with
// it in both cases. With 95340 ms the clips are the intro, "lt95" and "ltd3".
MaxAnswer lap_time_answer(std::string_view intro, std::optional<double> time_ms, Reply reply) {
  if (!time_ms || *time_ms <= 0) {
    return single_clip("f_no_lap");
  }
  const auto clips = lap_time_clips(*time_ms);
  if (!clips) {
    return no_data();
  }
  reply.say(std::string(intro)).say(*clips);
  return reply.finish();
}

MaxAnswer last_lap(FrameValues frame, bool comments) {
  const auto last = channel(frame, slot::timing_last_lap);
  const auto best = channel(frame, slot::timing_best_lap);
  Reply reply(comments);
  // Less than 1 ms apart counts as the same lap, so the two doubles need not be exactly equal.
  if (last && best && std::abs(*best - *last) < 1) {
    reply.comment("c_best");
  }
  return lap_time_answer("f_last_lap", last, std::move(reply));
}

MaxAnswer fastest_lap(Standings standings, const MaxFacts& facts) {
  std::optional<double> fastest = facts.field_fastest_ms;
  // The figure from work_out_facts() takes in the driver's own best lap as well; the standings are
  // searched only when it is absent.
  if (!fastest) {
    for (const games::CarStanding& car : standings) {
      if (car.best_lap_ms && *car.best_lap_ms > 0) {
        fastest = std::fmin(fastest.value_or(infinity), *car.best_lap_ms);
      }
    }
  }
  const auto clips = fastest && *fastest > 0 ? lap_time_clips(*fastest) : std::nullopt;
  if (!clips) {
    return no_data();
  }
  return Reply(false).say("f_fastest").say(*clips).finish();
}

MaxAnswer delta(FrameValues frame, bool comments) {
  const auto delta_ms = channel(frame, slot::delta_live);
  if (!delta_ms) {
    return no_data();
  }
  // Under 50 ms either way is level. Past that, the sign chooses the words and gap_clip() gets the
  // size alone: -230 ms becomes "f_gaining" and "gp2".
  if (std::abs(*delta_ms) < level_delta_ms) {
    return single_clip("f_level");
  }
  const bool gaining = *delta_ms < 0;
  Reply reply(comments);
  reply.say(gaining ? "f_gaining" : "f_losing").say(gap_clip(std::abs(*delta_ms)));
  reply.comment(gaining ? "c_good" : "c_more");
  return reply.finish();
}

MaxAnswer pace(const MaxFacts& facts, bool comments) {
  if (!facts.pace_ms) {
    return single_clip("f_no_lap");
  }
  const auto clips = lap_time_clips(*facts.pace_ms);
  if (!clips) {
    return no_data();
  }
  Reply reply(comments);
  reply.say("f_pace").say(*clips);
  // The trend is 1 for faster, -1 for slower and 0 for flat or not known yet; only a faster pace
  // earns a comment.
  if (facts.pace_trend > 0) {
    reply.say("f_pace_up").comment("c_good");
  } else {
    reply.say(facts.pace_trend < 0 ? "f_pace_down" : "f_pace_flat");
  }
  return reply.finish();
}

MaxAnswer where_losing(const MaxFacts& facts) {
  constexpr uint32_t sectors_with_clips = 3;
  // Sectors count from 1, as work_out_facts() stores the index plus one. Only the first three have
  // a clip.
  if (!facts.worst_sector || *facts.worst_sector < 1 || *facts.worst_sector > sectors_with_clips) {
    return no_data();
  }
  return Reply(false)
      .say(series("f_lose_s", *facts.worst_sector))
      .say(gap_clip(facts.worst_sector_loss_ms))
      .finish();
}

MaxAnswer fuel(FrameValues frame) {
  const auto level = channel(frame, slot::fuel_level);
  if (!level) {
    return no_data();
  }
  Reply reply(false);
  reply.say(liters_clip(*level));
  // The laps are an extra: without them the litres are still told.
  if (const auto laps = channel(frame, slot::fuel_laps_remaining)) {
    reply.say(fuel_laps_clip(*laps));
  }
  return reply.finish();
}

MaxAnswer fuel_laps(FrameValues frame) {
  const auto laps = channel(frame, slot::fuel_laps_remaining);
  return laps ? single_clip(fuel_laps_clip(*laps)) : no_data();
}

// Tells whether the fuel lasts to the end of a race. A surplus of one lap or more is wide, and
// from 0 up to 1 it is tight. A negative surplus is a shortage, to which the missing litres and
// the saving needed per lap are added when they are known.
MaxAnswer fuel_to_finish(FrameValues frame, bool comments) {
  constexpr int64_t short_max = 40;
  constexpr int64_t save_max = 30;
  constexpr double worth_saying_liters = 0.5;
  if (!is_race(frame)) {
    return single_clip("f_race_only");
  }
  const auto surplus = channel(frame, slot::fuel_surplus_laps);
  if (!surplus) {
    return no_data();
  }
  Reply reply(comments);
  if (*surplus >= 0) {
    const bool wide = *surplus >= 1;
    reply.say(wide ? "f_fuel_ok_wide" : "f_fuel_ok_tight").comment(wide ? "c_calm" : "c_tight");
    return reply.finish();
  }
  reply.say("f_fuel_short").comment("c_tight");
  // A missing deficit becomes 0 and so falls below the half litre worth telling; "f_fuel_short" is
  // then said without numbers.
  const double deficit = channel(frame, slot::fuel_deficit_liters).value_or(0);
  if (deficit >= worth_saying_liters) {
    reply.say(
        series("fs", std::clamp<int64_t>(saturate<int64_t>(std::ceil(deficit)), 1, short_max)));
    const auto laps_left = channel(frame, slot::session_race_laps_remaining);
    // The lower limit also keeps the division away from zero. The saving is in tenths of a litre,
    // rounded up so that it is not told too small: 2.5 litres over 4 laps is 6.25 tenths, thus
    // "sv7", after "fs3" for the litres.
    if (laps_left && *laps_left > 0.5) {
      const double per_lap_tenths = std::ceil(deficit / *laps_left * 10);
      reply.say(series("sv", std::clamp<int64_t>(saturate<int64_t>(per_lap_tenths), 1, save_max)));
    }
  }
  return reply.finish();
}

MaxAnswer fuel_usage(FrameValues frame) {
  constexpr int64_t usage_min = 5;
  constexpr int64_t usage_max = 60;
  auto used = channel(frame, slot::fuel_avg3);
  // The last lap stands in only when the average is missing. An average of 0 does not fall back
  // and ends as no data.
  if (!used) {
    used = channel(frame, slot::fuel_used_last_lap);
  }
  if (!used || *used <= 0) {
    return no_data();
  }
  // The clip number is in tenths of a litre: 2.37 litres is "fu24". Usage outside 0.5 to 6 litres
  // is told as the nearest limit.
  return single_clip(series("fu", std::clamp(rounded(*used * 10), usage_min, usage_max)));
}

MaxAnswer fuel_to_add(FrameValues frame) {
  if (!is_race(frame)) {
    return single_clip("f_race_only");
  }
  const auto deficit = channel(frame, slot::fuel_deficit_liters);
  if (!deficit) {
    return no_data();
  }
  if (*deficit <= 0) {
    return single_clip("f_add_none");
  }
  const double per_lap = channel(frame, slot::fuel_avg3).value_or(0);
  // One average lap is added as a reserve, or nothing if the average is unknown, and the sum is
  // rounded up: 6.2 litres short at 2.5 a lap is 8.7, thus "li9".
  return Reply(false).say("f_add_fuel").say(liters_clip(std::ceil(*deficit + per_lap))).finish();
}

std::optional<std::string> position_clip(std::optional<double> position) {
  if (!position || *position < 1 || *position > max_position) {
    return std::nullopt;
  }
  return series("po", saturate<int64_t>(*position));
}

MaxAnswer position(FrameValues frame) {
  const auto clip = position_clip(channel(frame, slot::race_position));
  return clip ? single_clip(*clip) : no_data();
}

MaxAnswer remaining(FrameValues frame) {
  const auto clip = remaining_clip(frame);
  return clip ? single_clip(*clip) : no_data();
}

MaxAnswer gap_answer(std::string_view intro, std::optional<double> gap_ms,
                     std::string_view close_comment, bool comments) {
  // A gap of 0 is taken as not known, just like a missing one.
  if (!gap_ms || *gap_ms <= 0) {
    return no_data();
  }
  Reply reply(comments);
  reply.say(std::string(intro)).say(gap_clip(*gap_ms));
  // The comment is for gaps under one second. leader() passes an empty one, as it has nothing to
  // add.
  if (*gap_ms < close_gap_ms && !close_comment.empty()) {
    reply.comment(close_comment);
  }
  return reply.finish();
}

MaxAnswer gap_ahead(FrameValues frame, bool comments) {
  // A missing position is not equal to 1, so the answer then depends on the gap alone.
  if (channel(frame, slot::race_position) == 1) {
    return single_clip("f_leading");
  }
  return gap_answer("f_gap_ahead", channel(frame, slot::race_gap_ahead), "c_attack", comments);
}

MaxAnswer gap_behind(FrameValues frame, bool comments) {
  const auto position = channel(frame, slot::race_position);
  // The first test is needed because two empty optionals compare equal: without it, a frame with
  // neither value would claim that nobody is behind.
  if (position && position == channel(frame, slot::race_car_count)) {
    return single_clip("f_nobody_behind");
  }
  return gap_answer("f_gap_behind", channel(frame, slot::race_gap_behind), "c_defend", comments);
}

MaxAnswer leader(FrameValues frame) {
  if (channel(frame, slot::race_position) == 1) {
    return single_clip("f_leading");
  }
  return gap_answer("f_gap_leader", channel(frame, slot::race_gap_leader), "", false);
}

// Gives null when no car holds that position, and the first match if several do.
const games::CarStanding* car_in(Standings standings, uint64_t position) {
  const auto found = std::ranges::find_if(
      standings, [&](const games::CarStanding& car) { return car.position == position; });
  return found == standings.end() ? nullptr : &*found;
}

MaxAnswer who_around(FrameValues frame, Standings standings) {
  const auto position = channel(frame, slot::race_position);
  if (!position || *position < 1) {
    return no_data();
  }
  // The position is limited to 32 bits but held in 64, so p + 1 cannot wrap around.
  const uint64_t p = saturate<uint32_t>(*position);
  const games::CarStanding* ahead = p > 1 ? car_in(standings, p - 1) : nullptr;
  const games::CarStanding* behind = car_in(standings, p + 1);
  if (!ahead && !behind) {
    return no_data();
  }
  Reply reply(false);
  if (!ahead) {
    reply.say("f_leading");
  }
  reply.say("f_names");
  std::vector<std::string> lines;
  if (ahead) {
    lines.push_back(fmt::format("▲ P{} {}", ahead->position, ahead->name));
  }
  if (behind) {
    lines.push_back(fmt::format("▼ P{} {}", behind->position, behind->name));
  }
  // The names go into the note as text, while the clips only announce them. With two cars, both
  // entries share one line.
  reply.note(join(lines, "  ·  "));
  return reply.finish();
}

// Strings together whatever the frame holds, in a fixed order, and skips the parts that are
// missing. Only when nothing at all is left is the answer "f_no_data".
MaxAnswer report(FrameValues frame) {
  Reply reply(false);
  if (const auto clip = position_clip(channel(frame, slot::race_position))) {
    reply.say(*clip);
  }
  if (const auto clip = remaining_clip(frame)) {
    reply.say(*clip);
  }
  if (const auto laps = channel(frame, slot::fuel_laps_remaining)) {
    reply.say(fuel_laps_clip(*laps));
  }
  if (const auto gap = channel(frame, slot::race_gap_ahead); gap && *gap > 0) {
    reply.say("f_gap_ahead").say(gap_clip(*gap));
  }
  if (const auto gap = channel(frame, slot::race_gap_behind); gap && *gap > 0) {
    reply.say("f_gap_behind").say(gap_clip(*gap));
  }
  return reply.empty() ? no_data() : reply.finish();
}

MaxAnswer tyres(FrameValues frame, bool comments) {
  const auto temperatures = four(frame, slot::tyres_fl_temperature);
  if (!temperatures) {
    return no_data();
  }
  Reply reply(comments);
  bool any_hot = false;
  for (size_t i = 0; i < corners.size(); ++i) {
    const double t = (*temperatures)[i];
    any_hot = any_hot || t > hot_tyre_c;
    // Only corners outside the range are named: a front left tyre at 110 degrees gives "f_fl_hot"
    // and "tp110".
    if (t <= hot_tyre_c && t >= cold_tyre_c) {
      continue;
    }
    if (const auto clip = temperature_clip(t)) {
      reply.say(fmt::format("f_{}_{}", corners[i], t > hot_tyre_c ? "hot" : "cold")).say(*clip);
    }
  }
  // With no corner named, one average of all four stands for the set.
  if (reply.empty()) {
    reply.say("f_tyres_ok");
    const auto& t = *temperatures;
    if (const auto clip = temperature_clip((t[0] + t[1] + t[2] + t[3]) / 4)) {
      reply.say(*clip);
    }
  } else if (any_hot) {
    // Cold tyres alone get no comment.
    reply.comment("c_tyres");
  }
  return reply.finish();
}

MaxAnswer tyre_wear(FrameValues frame, bool comments) {
  const auto wear = four(frame, slot::tyres_fl_wear);
  if (!wear) {
    return no_data();
  }
  // Starts from the first corner and moves on only for a strictly higher wear, so of equal corners
  // the first in the order of `corners` is named.
  size_t worst = 0;
  for (size_t i = 1; i < wear->size(); ++i) {
    if ((*wear)[i] > (*wear)[worst]) {
      worst = i;
    }
  }
  Reply reply(comments);
  reply.say(fmt::format("f_worst_{}", corners[worst])).say(percent_clip((*wear)[worst]));
  if ((*wear)[worst] > worn_for_comment_pct) {
    reply.comment("c_box_soon");
  }
  return reply.finish();
}

MaxAnswer pressures(FrameValues frame) {
  const auto kpa = four(frame, slot::tyres_fl_pressure);
  if (!kpa) {
    return no_data();
  }
  const int64_t front = rounded(((*kpa)[0] + (*kpa)[1]) / 2);
  const int64_t rear = rounded(((*kpa)[2] + (*kpa)[3]) / 2);
  const auto in_range = [](int64_t value) {
    return value >= pressure_min_kpa && value <= pressure_max_kpa;
  };
  // Both axles have to be in range, or neither is told. Fronts of 165 and 168 average 166.5 and
  // give "pr167".
  if (!in_range(front) || !in_range(rear)) {
    return no_data();
  }
  return Reply(false)
      .say("f_press_front")
      .say(series("pr", front))
      .say("f_press_rear")
      .say(series("pr", rear))
      .finish();
}

// Each value that is present and has a clip, after its name.
MaxAnswer temperatures(FrameValues frame,
                       std::array<std::pair<std::string_view, size_t>, 2> named) {
  Reply reply(false);
  for (const auto& [name, slot] : named) {
    const auto value = channel(frame, slot);
    if (const auto clip = value ? temperature_clip(*value) : std::nullopt) {
      reply.say(std::string(name)).say(*clip);
    }
  }
  return reply.empty() ? no_data() : reply.finish();
}

MaxAnswer brakes(FrameValues frame) {
  const auto t = four(frame, slot::brakes_fl_temperature);
  if (!t) {
    return no_data();
  }
  const auto front = temperature_clip(((*t)[0] + (*t)[1]) / 2);
  const auto rear = temperature_clip(((*t)[2] + (*t)[3]) / 2);
  // Either both axles are told or none, unlike temperatures(), which leaves out just the value it
  // lacks.
  if (!front || !rear) {
    return no_data();
  }
  return Reply(false).say("f_brakes_front").say(*front).say("f_brakes_rear").say(*rear).finish();
}

MaxAnswer damage(FrameValues frame) {
  struct Part {
    std::optional<double> value;
    double threshold_pct;
    std::string_view clip;
  };
  constexpr double body_pct = 5;
  constexpr double mechanics_pct = 40;
  const auto left = channel(frame, slot::damage_front_wing_left);
  const auto right = channel(frame, slot::damage_front_wing_right);
  // The two halves of the front wing are told as one part: the worse one if both are known,
  // otherwise the one that is there.
  std::optional<double> front_wing = left ? left : right;
  if (left && right) {
    front_wing = std::fmax(*left, *right);
  }
  // Listed in the order of speech. Body parts are told from 5 percent, engine and gearbox wear
  // from 40: with the floor at 7 and the engine at 35, only "f_dmg_floor" and "pc7" are said.
  const std::array<Part, 7> parts{{
      {front_wing, body_pct, "f_dmg_front_wing"},
      {channel(frame, slot::damage_rear_wing), body_pct, "f_dmg_rear_wing"},
      {channel(frame, slot::damage_floor), body_pct, "f_dmg_floor"},
      {channel(frame, slot::damage_diffuser), body_pct, "f_dmg_diffuser"},
      {channel(frame, slot::damage_sidepod), body_pct, "f_dmg_sidepod"},
      {channel(frame, slot::damage_engine_wear), mechanics_pct, "f_dmg_engine"},
      {channel(frame, slot::damage_gearbox_wear), mechanics_pct, "f_dmg_gearbox"},
  }};
  Reply reply(false);
  bool any_present = false;
  for (const Part& part : parts) {
    // Separates a car without damage worth telling from a frame that has no damage values at all.
    any_present = any_present || part.value.has_value();
    if (part.value && *part.value >= part.threshold_pct) {
      reply.say(std::string(part.clip)).say(percent_clip(*part.value));
    }
  }
  if (!any_present) {
    return no_data();
  }
  return reply.empty() ? single_clip("f_no_damage") : reply.finish();
}

MaxAnswer pit_advice(FrameValues frame, bool comments) {
  if (!is_race(frame)) {
    return single_clip("f_race_only");
  }
  const auto surplus = channel(frame, slot::fuel_surplus_laps);
  const auto wear = four(frame, slot::tyres_fl_wear);
  // One of the two is enough for advice. If both call for a stop, both reasons are said, fuel
  // first.
  if (!surplus && !wear) {
    return no_data();
  }
  Reply reply(comments);
  if (surplus && *surplus < 0) {
    reply.say("f_pit_fuel");
    if (const auto laps = channel(frame, slot::fuel_laps_remaining)) {
      reply.say(fuel_laps_clip(*laps));
    }
  }
  if (wear && std::ranges::max(*wear) > worn_for_pit_pct) {
    reply.say("f_pit_tyres");
  }
  if (reply.empty()) {
    reply.say("f_pit_none").comment("c_calm");
  }
  return reply.finish();
}

// Only words the confirmation; no reminder is stored here.
MaxAnswer remind_box(uint32_t lap) {
  if (lap < 1 || lap > remind_lap_max) {
    return single_clip("f_remind_what");
  }
  return Reply(false).say("f_remind_ok").say(series("vl", lap)).finish();
}

}  // namespace

// Condenses the remembered laps into what answer() needs: the sector that lost most, the recent
// pace with its trend, and the fastest lap of the field. A fact without enough laps or times
// behind it stays unset. `state.laps` is read as oldest first.
MaxFacts work_out_facts(const MaxState& state, FrameValues frame, Standings standings) {
  constexpr double worth_telling_loss_ms = 30;
  MaxFacts facts{.tyre_laps = state.tyre_laps};
  std::vector<const RememberedLap*> valid;
  for (const RememberedLap& lap : state.laps) {
    if (lap.valid && lap.time_ms > 0) {
      valid.push_back(&lap);
    }
  }
  if (!state.laps.empty() && !valid.empty()) {
    // The last lap is compared even if it is not valid itself, but the best sectors come from
    // valid laps alone.
    const RememberedLap& last = state.laps.back();
    for (size_t i = 0; i < last.sector_times.size(); ++i) {
      if (!last.sector_times[i]) {
        continue;
      }
      std::optional<double> best;
      for (const RememberedLap* lap : valid) {
        // Laps may have different numbers of sectors, so the index is checked for each lap.
        if (i < lap->sector_times.size() && lap->sector_times[i]) {
          // Infinity stands for no time yet, so the first time found replaces it.
          best = std::fmin(best.value_or(infinity), *lap->sector_times[i]);
        }
      }
      if (!best) {
        continue;
      }
      const double loss = *last.sector_times[i] - *best;
      // With losses of 20 and 200 ms in sectors 1 and 2, the first is too small to tell and sector
      // 2 is kept. Of equal losses the earlier sector stays.
      if (loss > worth_telling_loss_ms &&
          (!facts.worst_sector || loss > facts.worst_sector_loss_ms)) {
        facts.worst_sector = static_cast<uint32_t>(i + 1);
        facts.worst_sector_loss_ms = loss;
      }
    }
  }
  // Averages the valid laps from `from` up to but not including `to`. The range must not be empty,
  // as its length is the divisor.
  const auto mean = [&](size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
      sum += valid[i]->time_ms;
    }
    return sum / static_cast<double>(to - from);
  };
  if (valid.size() >= 2) {
    // The pace is the mean of the last three valid laps, or of two when there are no more.
    const size_t n = std::min<size_t>(valid.size(), 3);
    facts.pace_ms = mean(valid.size() - n, valid.size());
    // A trend needs at least two laps before those of the pace, so it starts at five valid laps:
    // the last three against the first two. From six on, three are compared with the three before
    // them.
    if (valid.size() >= n + 2) {
      const size_t from = valid.size() >= 2 * n ? valid.size() - 2 * n : 0;
      const double diff = *facts.pace_ms - mean(from, valid.size() - n);
      // A shorter time is a better pace, so the sign turns around: 91200 ms after 91500 is a
      // difference of -300 and a trend of 1.
      facts.pace_trend = diff < -trend_threshold_ms ? 1 : (diff > trend_threshold_ms ? -1 : 0);
    }
  }
  // Without standings this stays unset, so that the driver's own best lap is not passed off as the
  // fastest of the field.
  if (!standings.empty()) {
    std::optional<double> fastest;
    if (const auto best = channel(frame, slot::timing_best_lap); best && *best > 0) {
      fastest = best;
    }
    for (const games::CarStanding& car : standings) {
      if (car.best_lap_ms && *car.best_lap_ms > 0) {
        fastest = std::fmin(fastest.value_or(infinity), *car.best_lap_ms);
      }
    }
    facts.field_fastest_ms = fastest;
  }
  return facts;
}

MaxAnswer answer(MaxIntent intent, uint32_t number, FrameValues frame, Standings standings,
                 const MaxFacts& facts, bool comments) {
  // There is no default case, so a compiler can warn of an enumerator that is not handled. A value
  // without a case reaches no_data() at the end. `number` matters to RemindBox alone.
  switch (intent) {
    case MaxIntent::LastLap:
      return last_lap(frame, comments);
    case MaxIntent::BestLap:
      return lap_time_answer("f_best_lap", channel(frame, slot::timing_best_lap), Reply(false));
    case MaxIntent::FastestLap:
      return fastest_lap(standings, facts);
    case MaxIntent::Delta:
      return delta(frame, comments);
    case MaxIntent::Pace:
      return pace(facts, comments);
    case MaxIntent::WhereLosing:
      return where_losing(facts);
    case MaxIntent::Fuel:
      return fuel(frame);
    case MaxIntent::FuelLaps:
      return fuel_laps(frame);
    case MaxIntent::FuelToFinish:
      return fuel_to_finish(frame, comments);
    case MaxIntent::FuelUsage:
      return fuel_usage(frame);
    case MaxIntent::FuelToAdd:
      return fuel_to_add(frame);
    case MaxIntent::Position:
      return position(frame);
    case MaxIntent::Remaining:
      return remaining(frame);
    case MaxIntent::GapAhead:
      return gap_ahead(frame, comments);
    case MaxIntent::GapBehind:
      return gap_behind(frame, comments);
    case MaxIntent::Leader:
      return leader(frame);
    case MaxIntent::WhoAround:
      return who_around(frame, standings);
    case MaxIntent::Report:
      return report(frame);
    case MaxIntent::Tyres:
      return tyres(frame, comments);
    case MaxIntent::TyreWear:
      return tyre_wear(frame, comments);
    case MaxIntent::Pressures:
      return pressures(frame);
    case MaxIntent::Engine:
      return temperatures(
          frame, {{{"f_water", slot::engine_water_temp}, {"f_oil", slot::engine_oil_temp}}});
    case MaxIntent::Brakes:
      return brakes(frame);
    case MaxIntent::Damage:
      return damage(frame);
    case MaxIntent::PitAdvice:
      return pit_advice(frame, comments);
    case MaxIntent::RemindBox:
      return remind_box(number);
    case MaxIntent::Weather:
      return temperatures(frame, {{{"f_track", slot::session_track_temperature},
                                   {"f_air", slot::session_air_temperature}}});
    case MaxIntent::Quiet:
      return single_clip("f_quiet");
    case MaxIntent::Talk:
      return single_clip("f_talk");
    case MaxIntent::Less:
      return single_clip("f_less");
    case MaxIntent::More:
      return single_clip("f_more");
    case MaxIntent::Repeat:
      return single_clip("f_nothing_repeat");
    case MaxIntent::TyreAge:
      return single_clip(series("ta", std::min(facts.tyre_laps, tyre_age_max)));
  }
  return no_data();
}

std::optional<LapTimeClips> lap_time_clips(double time_ms) {
  constexpr int64_t seconds_min = 20;
  constexpr int64_t seconds_max = 239;
  // Rounds to tenths before splitting, so that a carry reaches the seconds: 59960 ms is 600
  // tenths, thus "lt60" and "ltd0". Times under 20 s or from 240 s on have no clips.
  const int64_t tenths = rounded(time_ms / 100);
  const int64_t seconds = tenths / 10;
  if (seconds < seconds_min || seconds > seconds_max) {
    return std::nullopt;
  }
  return LapTimeClips{series("lt", seconds), series("ltd", tenths % 10)};
}

// Ignores the sign, so the caller has to say which way the gap goes. Below 10 s it counts in
// tenths and at least one, so 20 ms is "gp1"; from there on in whole seconds up to 60. The choice
// is made on the rounded tenths: 9960 ms gives 100 of them and becomes "gs10".
std::string gap_clip(double gap_ms) {
  constexpr int64_t tenths_below = 100;
  constexpr int64_t seconds_min = 10;
  constexpr int64_t seconds_max = 60;
  const int64_t tenths = rounded(std::abs(gap_ms) / 100);
  if (tenths < tenths_below) {
    return series("gp", std::max<int64_t>(tenths, 1));
  }
  return series("gs", std::clamp(rounded(std::abs(gap_ms) / 1000), seconds_min, seconds_max));
}

std::string liters_clip(double liters) {
  constexpr int64_t liters_max = 100;
  if (liters < 1) {
    return "f_liters_under1";
  }
  // Rounds to the nearest litre and stops at 100: 1.4 litres is "li1".
  return series("li", std::clamp<int64_t>(rounded(liters), 1, liters_max));
}

std::string fuel_laps_clip(double laps) {
  constexpr int64_t laps_max = 60;
  if (laps < 1) {
    return "f_fuel_none";
  }
  // Rounded down, so that a lap the fuel only partly covers is not promised: 5.9 laps is "fl5".
  return series("fl", std::clamp<int64_t>(saturate<int64_t>(std::floor(laps)), 1, laps_max));
}

// Gives nothing below 0 or above 1200 degrees, which the callers have to handle. Up to 150 each
// degree has its own clip.
std::optional<std::string> temperature_clip(double celsius) {
  constexpr int64_t degrees_max = 150;
  constexpr int64_t coarse_min = 160;
  constexpr int64_t coarse_max = 1200;
  constexpr int64_t coarse_step = 20;
  const int64_t t = rounded(celsius);
  if (t < 0 || t > coarse_max) {
    return std::nullopt;
  }
  if (t <= degrees_max) {
    return series("tp", t);
  }
  // Rounds to the nearest multiple of 20, halves upwards: 487 becomes 497, less the remainder 17,
  // thus "tp480".
  const int64_t nearest = t + coarse_step / 2 - (t + coarse_step / 2) % coarse_step;
  return series("tp", std::clamp(nearest, coarse_min, coarse_max));
}

std::string percent_clip(double value) {
  constexpr int64_t percent_max = 100;
  return series("pc", std::clamp<int64_t>(rounded(value), 0, percent_max));
}

// Prefers the laps left and turns to the time only when they are missing or not above 0. Gives
// nothing when neither is known.
std::optional<std::string> remaining_clip(FrameValues frame) {
  constexpr int64_t laps_max = 70;
  constexpr int64_t minutes_max = 60;
  constexpr double minute_ms = 60000;
  if (const auto laps = channel(frame, slot::session_race_laps_remaining); laps && *laps > 0) {
    // A lap that is partly driven still counts, so this rounds up: 1.2 laps is "rl2", and 1 or
    // less is the final lap.
    const int64_t n = saturate<int64_t>(std::ceil(*laps));
    return n >= 2 ? series("rl", std::min(n, laps_max)) : "f_final_lap";
  }
  if (const auto left = channel(frame, slot::session_time_remaining); left && *left > 0) {
    // Minutes round down, unlike laps: 90000 ms is "rm1", and anything under 60000 is the last
    // minute.
    const int64_t minutes = saturate<int64_t>(std::floor(*left / minute_ms));
    return minutes <= 0 ? "f_last_minute" : series("rm", std::min(minutes, minutes_max));
  }
  return std::nullopt;
}

MaxAnswer single_clip(std::string name) {
  return MaxAnswer{.clips = {std::move(name)}, .note = std::nullopt};
}

}  // namespace corvane::max
