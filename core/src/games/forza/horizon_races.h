#pragma once

#include <optional>
#include <vector>

#include "games/sample.h"

namespace corvane::games::forza {

// Finds the races in Horizon's stream, which announces neither their start nor their finish. Free
// roam is not timed. At a finish the packets just turn to zeros, as they do in a pause or a rewind,
// so a race is known to be over only when something else follows it. Feed it only samples that the
// stream agrees on (`SampleAgreement`), or one damaged datagram would pass for what follows.
class HorizonRaces {
 public:
  // Appends a sample of driving to `samples`, after the one that closes the previous race's final
  // lap when that race has ended. `race_time_s` is the game's race clock; nothing in free roam.
  void add(Sample sample, std::optional<double> race_time_s, std::vector<Sample>& samples);

 private:
  struct Place {
    double x;
    double z;
  };

  struct Race {
    Sample latest;
    double time_s = 0;
    std::optional<Place> line;  // Where the lap clock last restarted: a circuit's start line.
  };

  static Place place_of(const Sample& sample);
  static double distance_m(Place a, Place b);
  static bool reached_finish(const Race& race);
  void begin_race(const Sample& first);

  std::optional<Race> race_;
  std::optional<Place> grid_;
  int route_number_ = 0;
};

}  // namespace corvane::games::forza
