/*
 * Lists the names of the clips that answers are put together from, so that the answers can be
 * checked against one list. Fixed phrases are spelled out, while numbers are kept as ranges and
 * expanded on each call. A clip that an answer starts to use has to be added to one of the two
 * tables.
 */
#include "max/vocabulary.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

namespace corvane::max {
namespace {

// The size is written out: a name more does not compile, but a name less would leave an empty name
// at the end, so change the count with the list.
constexpr std::array<std::string_view, 81> single_clips{
    "c_attack",         "c_best",          "c_box_soon",       "c_calm",
    "c_defend",         "c_good",          "c_more",           "c_tight",
    "c_tyres",          "f_add_fuel",      "f_add_none",       "f_air",
    "f_best_lap",       "f_box_now",       "f_brakes_front",   "f_brakes_rear",
    "f_didnt_get",      "f_dmg_diffuser",  "f_dmg_engine",     "f_dmg_floor",
    "f_dmg_front_wing", "f_dmg_gearbox",   "f_dmg_rear_wing",  "f_dmg_sidepod",
    "f_fastest",        "f_final_lap",     "f_fl_cold",        "f_fl_hot",
    "f_fr_cold",        "f_fr_hot",        "f_fuel_none",      "f_fuel_ok_tight",
    "f_fuel_ok_wide",   "f_fuel_short",    "f_gaining",        "f_gap_ahead",
    "f_gap_behind",     "f_gap_leader",    "f_last_lap",       "f_last_minute",
    "f_leading",        "f_less",          "f_level",          "f_liters_under1",
    "f_lose_s1",        "f_lose_s2",       "f_lose_s3",        "f_losing",
    "f_more",           "f_names",         "f_no_damage",      "f_no_data",
    "f_no_lap",         "f_nobody_behind", "f_nothing_repeat", "f_oil",
    "f_pace",           "f_pace_down",     "f_pace_flat",      "f_pace_up",
    "f_pit_fuel",       "f_pit_none",      "f_pit_tyres",      "f_press_front",
    "f_press_rear",     "f_quiet",         "f_race_only",      "f_remind_ok",
    "f_remind_what",    "f_rl_cold",       "f_rl_hot",         "f_rr_cold",
    "f_rr_hot",         "f_talk",          "f_track",          "f_tyres_ok",
    "f_water",          "f_worst_fl",      "f_worst_fr",       "f_worst_rl",
    "f_worst_rr",
};

// A numbered series: the prefix and every number from `first` to `last` by `step`.
struct Series {
  std::string_view prefix;
  int first;
  int last;
  // Must be positive, or the expansion would not end.
  int step = 1;
};

// "tp" has two rows: each number up to 150, then 160 to 1200 in steps of 20, which is 53 names.
// The ranges of one prefix must not overlap, or a name would come twice.
constexpr std::array<Series, 18> numbered{{
    {"lt", 20, 239},
    {"ltd", 0, 9},
    {"gp", 1, 99},
    {"gs", 10, 60},
    {"li", 1, 100},
    {"fl", 1, 60},
    {"fu", 5, 60},
    {"fs", 1, 40},
    {"sv", 1, 30},
    {"pc", 0, 100},
    {"po", 1, 40},
    {"pr", 140, 200},
    {"rl", 2, 70},
    {"rm", 1, 60},
    {"ta", 0, 60},
    {"tp", 0, 150},
    {"tp", 160, 1200, 20},
    {"vl", 1, 70},
}};

}  // namespace

std::vector<std::string> clip_vocabulary() {
  std::vector<std::string> names(single_clips.begin(), single_clips.end());
  for (const Series& series : numbered) {
    for (int number = series.first; number <= series.last; number += series.step) {
      // Numbers are not padded with zeros: "ltd0", "gp1", "tp160".
      names.push_back(fmt::format("{}{}", series.prefix, number));
    }
  }
  return names;
}

}  // namespace corvane::max
