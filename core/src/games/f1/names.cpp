/*
 * Translates the numeric ids in F1 packets into display names, session types and surfaces. The
 * three name functions search constant tables through one helper, while session types go by id
 * ranges and surfaces by array position. Nothing here keeps state, and an id outside the tables
 * gives an empty name or `unknown` rather than an error.
 */
#include "games/f1/names.h"

#include <algorithm>
#include <span>

namespace corvane::games::f1 {
namespace {

// The text views string literals, so a returned name stays valid for the whole run.
struct Name {
  int id;
  std::string_view text;
};

// The ids have gaps (7 is followed by 9, 32 by 39), so they can't serve as array indexes.
constexpr Name tracks[] = {{0, "Melbourne"},
                           {2, "Shanghai"},
                           {3, "Sakhir"},
                           {4, "Catalunya"},
                           {5, "Monaco"},
                           {6, "Montreal"},
                           {7, "Silverstone"},
                           {9, "Hungaroring"},
                           {10, "Spa"},
                           {11, "Monza"},
                           {12, "Singapore"},
                           {13, "Suzuka"},
                           {14, "Abu Dhabi"},
                           {15, "Austin"},
                           {16, "Interlagos"},
                           {17, "Red Bull Ring"},
                           {19, "Mexico City"},
                           {20, "Baku"},
                           {26, "Zandvoort"},
                           {27, "Imola"},
                           {29, "Jeddah"},
                           {30, "Miami"},
                           {31, "Las Vegas"},
                           {32, "Losail"},
                           {39, "Silverstone (Reverse)"},
                           {40, "Red Bull Ring (Reverse)"},
                           {41, "Zandvoort (Reverse)"}};

// Id 0 is a real team, as it is a real track above. A packet that hasn't come reads as zeros and
// would pass for Mercedes, so callers must check that the entry exists before they ask for a name.
constexpr Name teams[] = {{0, "Mercedes"},
                          {1, "Ferrari"},
                          {2, "Red Bull Racing"},
                          {3, "Williams"},
                          {4, "Aston Martin"},
                          {5, "Alpine"},
                          {6, "Racing Bulls"},
                          {7, "Haas"},
                          {8, "McLaren"},
                          {9, "Sauber"},
                          {41, "F1 Generic"},
                          {104, "F1 Custom Team"},
                          {129, "Konnersport"},
                          {142, "APXGP '24"},
                          {154, "APXGP '25"},
                          {155, "Konnersport '24"},
                          {158, "ART GP"},
                          {159, "Campos"},
                          {160, "Rodin Motorsport"},
                          {161, "AIX Racing"},
                          {162, "DAMS"},
                          {163, "Hitech"},
                          {164, "MP Motorsport"},
                          {165, "Prema"},
                          {166, "Trident"},
                          {167, "Van Amersfoort Racing"},
                          {168, "Invicta"},
                          {185, "Mercedes '24"},
                          {186, "Ferrari '24"},
                          {187, "Red Bull Racing '24"},
                          {188, "Williams '24"},
                          {189, "Aston Martin '24"},
                          {190, "Alpine '24"},
                          {191, "Racing Bulls '24"},
                          {192, "Haas '24"},
                          {193, "McLaren '24"},
                          {194, "Sauber '24"}};

// Several ids share a name: 16 and 20 are both Soft, and 8, 10 and 15 are all Wet. A name
// therefore can't be turned back into its id. The rows aren't in id order either, which the linear
// search allows.
constexpr Name compounds[] = {{16, "Soft"}, {17, "Medium"}, {18, "Hard"}, {7, "Inter"},
                              {8, "Wet"},   {9, "Dry"},     {10, "Wet"},  {19, "Super Soft"},
                              {20, "Soft"}, {21, "Medium"}, {22, "Hard"}, {15, "Wet"}};

// Returns the first row with the id, so an id listed twice would only ever give its first text.
std::string_view find(std::span<const Name> names, int id) {
  const auto found = std::ranges::find(names, id, &Name::id);
  return found == names.end() ? std::string_view() : found->text;
}

}  // namespace

std::string_view track_name(int id) {
  return find(tracks, id);
}

std::string_view team_name(int id) {
  return find(teams, id);
}

std::string_view compound_name(int visual_id) {
  return find(compounds, visual_id);
}

// The ranges are inclusive and adjoin: 4 is practice, 5 qualifying, 14 still qualifying, 15 a
// race. Id 0, which is also what a session packet reads as before it arrives, gives unknown, as
// does 19.
SessionType session_type(int id) {
  if (id >= 1 && id <= 4) {
    return SessionType::practice;
  }
  if (id >= 5 && id <= 14) {
    return SessionType::qualifying;
  }
  if (id >= 15 && id <= 17) {
    return SessionType::race;
  }
  return id == 18 ? SessionType::time_trial : SessionType::unknown;
}

// The position in the array is the id, so the order must not change: 1 gives kerb, 7 grass, 11
// kerb again.
normalized::Surface surface(int id) {
  using enum normalized::Surface;
  // Tarmac, rumble strip, concrete, rock, gravel, mud, sand, grass, water, cobbles, metal, ridged.
  constexpr std::array surfaces{tarmac, kerb,  tarmac,  dirt,   sand,   dirt,
                                sand,   grass, unknown, tarmac, tarmac, kerb};
  // ssize is signed, so a negative id is compared as such and fails the range check before the
  // cast.
  return id >= 0 && id < std::ssize(surfaces) ? surfaces[static_cast<size_t>(id)] : unknown;
}

}  // namespace corvane::games::f1
