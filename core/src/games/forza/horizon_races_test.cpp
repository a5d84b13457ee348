/*
 * Plays made-up Horizon datagrams through a feed and reads finished laps off the samples that come
 * out: a lap is finished where the lap counter rises by one, and its time is then the last lap's.
 * Short scripts of moments cover finishes, restarts, rewinds and quits, a 20 s run carries one
 * damaged datagram, and the session key is compared between two grids.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "games/sample_agreement.h"
#include "games/testing/streams.h"

namespace corvane::games::forza {
namespace {

struct Moment {
  uint8_t place;
  float race_time_s;
  float lap_time_s;
  float x;
  float speed_mps = 40;
};

// Place 0 puts this outside a race, although the race clock reads 500 s.
constexpr Moment free_roam{0, 500, 0, 0};

// With offsets of its own, since no capture checks the layout's.
Bytes datagram(const Moment& moment) {
  // The bytes not written stay zero. The dash block starts at 244, so its lap clock is at 244 + 60
  // = 304.
  Bytes bytes(324);
  store_le<int32_t>(bytes, 0, 1);
  store_le(bytes, 244, moment.x);
  store_le(bytes, 256, moment.speed_mps);
  store_le(bytes, 304, moment.lap_time_s);
  store_le(bytes, 308, moment.race_time_s);
  store_le(bytes, 314, moment.place);
  return bytes;
}

// Each moment lasts two datagrams, as long as a change must last to be believed. The game sends
// zeros between every two moments, as in a pause, a rewind or a loading screen.
std::vector<Sample> play(const std::vector<Moment>& moments) {
  fixtures::Feed feed(GameId::fh);
  std::vector<Sample> samples;
  for (const Moment& moment : moments) {
    for (size_t i = 0; i < samples_to_agree; ++i) {
      std::ranges::copy(feed.send(datagram(moment)), std::back_inserter(samples));
    }
    samples.push_back(feed.sample_of(Bytes(324)));
  }
  return samples;
}

TEST(HorizonRaces, TimesARaceThatWasFinished) {
  struct Case {
    const char* name;
    std::vector<Moment> moments;
    std::vector<int32_t> laps_ms;
  };
  // A finish needs 10 s on the lap clock, 5 m/s and, once the lap clock has restarted, a place
  // within 40 m of where it did. The circuit's line is at x = 52, so ending at 50 counts and
  // ending at 900 does not. The lap is the lap clock's 60 s, not the race clock's 63 s.
  const Case cases[] = {
      {"free roam", {free_roam, free_roam}, {}},
      {"sprint", {{3, 0, 0, 0}, {1, 95.5, 95.5, 4000}, free_roam}, {95'500}},
      {"sprint run again", {{3, 0, 0, 0}, {1, 95.5, 95.5, 4000}, {3, 0, 0, 0}}, {95'500}},
      {"rewind", {{3, 0, 0, 0}, {1, 60, 60, 2000}, {1, 55, 55, 1800}}, {}},
      {"stopped and quit", {{3, 0, 0, 0}, {1, 60, 60, 2000, 0}, free_roam}, {}},
      {"circuit",
       {{3, 0, 0, 0}, {3, 3, 3, 50}, {3, 3.1F, 0, 52}, {1, 63, 60, 50}, free_roam},
       {60'000}},
      {"circuit quit",
       {{3, 0, 0, 0}, {3, 3, 3, 50}, {3, 3.1F, 0, 52}, {1, 33, 30, 900}, free_roam},
       {}}};
  for (const Case& test : cases) {
    std::vector<int32_t> laps_ms;
    int32_t lap = 0;
    for (const Sample& sample : play(test.moments)) {
      // Entering a race takes the counter from 0 to 1, which completes no lap.
      if (lap > 0 && sample.input.lap_count == lap + 1) {
        laps_ms.push_back(sample.input.last_lap_ms);
      }
      lap = sample.input.lap_count;
    }
    EXPECT_EQ(laps_ms, test.laps_ms) << test.name;
    EXPECT_EQ(lap, test.moments.back().place > 0 ? 1 : 0) << test.name;
  }
}

// As damage would make them: a finish or a restart is told from one sample of the race clock or the
// place, so one datagram must not pass for either.
TEST(HorizonRaces, OneBadDatagramEndsNoRace) {
  struct Case {
    const char* name;
    Moment (*bad)(float time_s);
  };
  // Both strike at 15 s, when a race believed to be over would add a lap of 15,000 ms. The first
  // is held back as a change that no second sample confirms; the second fails the restart check,
  // which also wants the lap clock under 1 s.
  const Case cases[] = {
      {"out of the race", [](float time_s) { return Moment{0, time_s, time_s, 40 * time_s}; }},
      {"the race clock at 0", [](float time_s) { return Moment{1, 0, time_s, 40 * time_s}; }}};
  for (const Case& test : cases) {
    fixtures::Feed feed(GameId::fh);
    std::vector<Sample> samples;
    const auto send = [&](const Moment& moment) {
      std::ranges::copy(feed.send(datagram(moment)), std::back_inserter(samples));
    };
    constexpr int last = 1200;
    for (int i = 0; i <= last; ++i) {
      const float time_s = static_cast<float>(i) / 60;
      send({i == 0 ? uint8_t{3} : uint8_t{1}, time_s, time_s, 40 * time_s});
      if (i == 900) {
        send(test.bad(time_s));
      }
    }
    send(free_roam);
    send(free_roam);
    std::vector<int32_t> laps_ms;
    std::set<std::string> sessions;
    for (size_t i = 1; i < samples.size(); ++i) {
      if (samples[i].input.lap_count == samples[i - 1].input.lap_count + 1) {
        laps_ms.push_back(samples[i].input.last_lap_ms);
      }
      sessions.insert(samples[i].input.session_key.value_or(""));
    }
    EXPECT_EQ(laps_ms, std::vector{static_cast<int32_t>(std::round(last * 1000.0F / 60))})
        << test.name;
    EXPECT_EQ(sessions, std::set<std::string>{"route-1"}) << test.name;
  }
}

// Grids up to 150 m apart are one route, and the last grid is remembered through free roam.
TEST(HorizonRaces, BeginsASessionOnlyOnAnotherRoute) {
  const auto key_after = [](float second_grid_x) {
    return play({{3, 0, 0, 0}, free_roam, {3, 0, 0, second_grid_x}}).back().input.session_key;
  };
  EXPECT_EQ(key_after(20), "route-1");
  EXPECT_EQ(key_after(3000), "route-2");
}

}  // namespace
}  // namespace corvane::games::forza
