/*
 * Tidies a list of car standings in place: a position that is too high removes the whole car,
 * while a bad time costs only that one field.
 */
#include "session/session_event.h"

#include <cmath>

namespace corvane::session {

void clean_standings(std::vector<games::CarStanding>& standings) {
  std::erase_if(standings,
                [](const games::CarStanding& car) { return car.position > max_race_position; });
  for (games::CarStanding& car : standings) {
    for (auto* time_ms : {&car.last_lap_ms, &car.best_lap_ms, &car.gap_ms, &car.interval_ms}) {
      if (*time_ms && !(std::isfinite(**time_ms) && **time_ms >= 0.0)) {
        time_ms->reset();
      }
    }
  }
}

}  // namespace corvane::session
