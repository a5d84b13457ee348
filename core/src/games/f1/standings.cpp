/*
 * Builds the leaderboard from the latest packets. Cars that take part are picked from the lap
 * packet and sorted by position, then each row is filled from the other packets as far as they
 * have come. Until a lap packet arrives its entries read as zeros, no car qualifies and the list
 * is empty.
 */
#include "games/f1/standings.h"

#include <algorithm>

namespace corvane::games::f1 {
namespace {

using protocol::WireReader;

std::optional<std::string> unless_empty(std::string_view text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// 1 minute and 5,250 ms make 65,250 ms.
double gap_ms(const WireReader& entry, lap::Gap gap) {
  return entry[gap.minutes] * 60'000.0 + entry[gap.ms];
}

// Ghosts are left out only in a time trial, so elsewhere the two ghost bytes can't remove a car
// whose index they happen to match. The player's own car is never taken for a ghost.
bool takes_part(const Packets& packets, size_t car, size_t player) {
  const WireReader entry = packets[PacketId::lap].entry(lap::cars, car);
  const bool ghost = car != player &&
                     std::ranges::count(packets[PacketId::lap][lap::ghost_cars], car) > 0 &&
                     packets.type() == SessionType::time_trial;
  return entry[lap::result] >= lap::Result::active && entry[lap::position] > 0 && !ghost;
}

CarStanding standing_of(const Packets& packets, size_t car) {
  const WireReader entry = packets[PacketId::lap].entry(lap::cars, car);
  CarStanding standing{
      .position = entry[lap::position],
      .laps = saturate<uint32_t>(entry[lap::number] - 1),
      .last_lap_ms = if_finite(normalized::lap_time_or_absent(entry[lap::last_lap_ms])),
      .best_lap_ms = packets.best_lap_ms(car),
      .in_pit = entry[lap::pit] != 0,
      .pit_stops = entry[lap::pit_stops],
      .out = entry[lap::result] > lap::Result::finished};
  // Without a track length the fraction isn't finite and stays unset. Before the line it is
  // negative, and wrapping turns -0.1 into 0.9.
  if (const auto fraction = if_finite(packets.lap_fraction(entry))) {
    standing.lap_fraction = static_cast<float>(wrap(*fraction, 1.0));
  }
  // Zeros from a missing entry would look like real data, such as team 0 or a car at the origin,
  // so this block and the two below leave their fields unset instead.
  if (const auto who = packets[PacketId::participants].entry(participant::cars, car);
      !who.empty()) {
    standing.name = who[participant::name];
    standing.team = unless_empty(team_name(who[participant::team]));
    standing.number = std::to_string(who[participant::race_number]);
  }
  if (const auto state = packets[PacketId::status].entry(status::cars, car); !state.empty()) {
    standing.tyre = unless_empty(compound_name(state[status::compound]));
    standing.tyre_age_laps = state[status::tyre_age_laps];
  }
  if (const auto place = packets[PacketId::motion].entry(motion::cars, car); !place.empty()) {
    standing.x = if_finite(place[motion::position_m][0]);
    standing.z = if_finite(place[motion::position_m][2]);
  }
  return standing;
}

}  // namespace

std::vector<CarStanding> standings(const Packets& packets, size_t player) {
  const auto entry_of = [&](size_t car) { return packets[PacketId::lap].entry(lap::cars, car); };
  std::vector<size_t> order;
  for (size_t car = 0; car < car_count; ++car) {
    if (takes_part(packets, car, player)) {
      order.push_back(car);
    }
  }
  // Cars that share a position stay in index order.
  std::ranges::stable_sort(order, {}, [&](size_t car) { return entry_of(car)[lap::position]; });

  const double track_length_m = packets[PacketId::session][session::track_length_m];
  std::vector<CarStanding> list;
  for (const size_t car : order) {
    CarStanding& standing = list.emplace_back(standing_of(packets, car));
    standing.player = car == player;
    if (packets.type() == SessionType::race) {
      // The front of the sorted list is the leader. A car 10,500 m behind on a 5,000 m track is at
      // 2.1 laps, so 2 down; with the length unknown it counts as 0.
      const double behind_m =
          entry_of(order.front())[lap::total_distance_m] - entry_of(car)[lap::total_distance_m];
      standing.gap_ms = gap_ms(entry_of(car), lap::to_leader);
      standing.interval_ms = gap_ms(entry_of(car), lap::to_car_ahead);
      standing.laps_down = track_length_m > 0 ? saturate<uint32_t>(behind_m / track_length_m) : 0;
    }
  }
  return list;
}

}  // namespace corvane::games::f1
