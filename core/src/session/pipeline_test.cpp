/*
 * Plays captures and generated demos through decoding and the session step, then checks the laps,
 * deltas, sectors and session that result. Captures for Forza and Assetto Corsa go through drive,
 * which boils a whole run down to one comparable Outcome. The damage tests rest on that: they run
 * a clean stream, splice one bad datagram into a copy, and demand an equal Outcome. The demo tests
 * share expect_good_laps, since their lap times are not fixed in advance.
 */
#include "session/pipeline.h"

#include <set>

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "games/ac/decoder.h"
#include "games/capture.h"
#include "games/decoder.h"
#include "games/demo/game_demo.h"
#include "games/demo/gt7_demo.h"
#include "games/sample_agreement.h"
#include "games/testing/streams.h"
#include "session/testing/driver.h"
#include "session/testing/gt7_rig.h"
#include "track/pack/registry.h"

// Real captures and the demos, from the first byte to the lap list.
namespace corvane::session {
namespace {

using corvane::testing::game_data;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Invalid and estimated laps are dropped without a trace, so a test that lists the expected times
// also proves how many laps counted. The order is that of the session's lap list.
std::vector<double> official_times_of_valid_laps(const LiveSession& session) {
  std::vector<double> times_ms;
  for (const LapRecord& lap : session.laps) {
    if (lap.summary.valid && !lap.summary.estimated) {
      times_ms.push_back(lap.summary.time_ms);
    }
  }
  return times_ms;
}

TEST(Pipeline, ThreeLapsOfSpa) {
  constexpr auto capture = "captures/gt7-c-spa-3laps-derived.udp.gz";
  REQUIRE_GAME_DATA(capture);
  testing::Gt7Rig rig(track::attach_pack_to_library({}, track::load_game_pack("gt7", {})));
  double last_delta_of_lap_2_ms = 0;
  for (const games::CapturedDatagram& datagram : must(games::read_capture(game_data(capture)))) {
    rig.receive(datagram.bytes);
    // Overwritten on every datagram of lap 2, so what remains after the loop is the delta from
    // just before the count moved on.
    if (rig.frame[slot::timing_lap_count] == 2) {
      last_delta_of_lap_2_ms = rig.frame[slot::delta_live];
    }
  }
  EXPECT_THAT(official_times_of_valid_laps(rig.session), ElementsAre(117'083, 118'833, 115'917));
  EXPECT_THAT(track_display_name(rig.session), HasSubstr("Spa"));
  // Lap 2 took 118,833 ms against 117,083 ms for lap 1, which is 1750 ms slower. The live delta at
  // the end of lap 2 has to agree with that to within 40 ms.
  EXPECT_NEAR(last_delta_of_lap_2_ms, 1750, 40);
}

TEST(Pipeline, ALapOfLagunaSecaInForza) {
  constexpr auto capture = "captures/forza-7-laguna-lap-rebuilt.udp.gz";
  REQUIRE_GAME_DATA(capture);
  const auto decoder = games::make_decoder(games::GameId::forza);
  testing::Driver driver;
  for (const games::CapturedDatagram& datagram : must(games::read_capture(game_data(capture)))) {
    std::vector<games::Sample> samples;
    decoder->decode(datagram.bytes, datagram.time_ms, samples);
    for (const games::Sample& sample : samples) {
      driver.sample = sample;
      // The clock advances by a fixed ninth of a second for each sample, whatever times the
      // capture holds; those go only to the decoder.
      driver.feed(1000.0 / 9);
    }
  }
  EXPECT_THAT(official_times_of_valid_laps(driver.session), ElementsAre(75'256));
}

// What a stream of datagrams left behind: the laps, the one still being driven, the sessions and
// the cars and sessions that the samples named.
struct Outcome {
  // Equality is exact in every member, the time and the sample count included, so a single sample
  // gained or lost makes two laps differ.
  struct Lap {
    int32_t number = 0;
    double time_ms = 0;
    bool valid = false;
    size_t samples = 0;
    bool operator==(const Lap&) const = default;
  };
  std::vector<Lap> laps;
  bool driving_partial = false;
  size_t driving_samples = 0;
  size_t sessions = 0;
  std::set<int32_t> cars;
  std::set<std::string> session_keys;
  bool operator==(const Outcome&) const = default;

  // Lets a failed comparison print both outcomes in words.
  friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    for (const Lap& lap : outcome.laps) {
      out << fmt::format("lap {} of {} ms, {}, {} samples; ", lap.number, lap.time_ms,
                         lap.valid ? "valid" : "invalid", lap.samples);
    }
    return out << fmt::format("driving a {} lap of {} samples, in {} sessions, cars {}, keys {}",
                              outcome.driving_partial ? "partial" : "whole",
                              outcome.driving_samples, outcome.sessions,
                              fmt::join(outcome.cars, " "), fmt::join(outcome.session_keys, " "));
  }
};

// Plays the datagrams as the live source does, telling the decoder of each quiet moment, and
// waits at the end long enough for anything held back to be let through.
Outcome drive(games::GameId game, std::span<const games::CapturedDatagram> datagrams) {
  // The decoder and the driver are made anew for each call, so no run can influence the next.
  const auto decoder = games::make_decoder(game);
  testing::Driver driver;
  Outcome outcome;
  double before_ms = 0;
  const auto feed = [&](const std::vector<games::Sample>& samples, double now_ms) {
    for (const games::Sample& sample : samples) {
      driver.sample = sample;
      // The first sample of a batch takes all the time since the previous batch, and the others
      // take none. Two samples from a datagram at 116 ms, after one at 100 ms, are fed with steps
      // of 16 and 0.
      driver.feed(now_ms - std::exchange(before_ms, now_ms));
      // Cars count only while on track, but a session key is noted wherever it appears.
      if (sample.input.on_track) {
        outcome.cars.insert(sample.input.car_code);
      }
      if (sample.input.session_key) {
        outcome.session_keys.insert(*sample.input.session_key);
      }
    }
  };
  for (const games::CapturedDatagram& datagram : datagrams) {
    std::vector<games::Sample> samples;
    decoder->decode(datagram.bytes, datagram.time_ms, samples);
    // Uses the datagram's own time and appends to the same list, so samples released here are fed
    // after the decoded ones and with no further time passing.
    decoder->idle(datagram.time_ms, samples);
    feed(samples, datagram.time_ms);
  }
  std::vector<games::Sample> held;
  const double end_ms =
      (datagrams.empty() ? 0 : datagrams.back().time_ms) + games::lap_close_wait_ms;
  // Asks once more at the last datagram's time plus the full waiting time, since a lap still held
  // back would otherwise be absent from the outcome. An empty stream counts from 0.
  decoder->idle(end_ms, held);
  feed(held, end_ms);

  // Read only after the held samples have been fed, because they can still close the lap being
  // driven.
  outcome.driving_partial = driver.session.lap.partial;
  outcome.driving_samples = driver.session.lap.samples.size();
  for (const LapRecord& lap : driver.session.laps) {
    // A lap may have no stored samples, which counts as 0.
    outcome.laps.push_back({.number = lap.summary.number,
                            .time_ms = lap.summary.time_ms,
                            .valid = lap.summary.valid,
                            .samples = lap.samples ? lap.samples->size() : 0});
  }
  // Counts distinct ids, so a start reported twice for the same session is still one session.
  std::set<std::string> sessions;
  for (const SessionStarted& started : driver.reported<SessionStarted>()) {
    sessions.insert(started.session_id);
  }
  outcome.sessions = sessions.size();
  return outcome;
}

std::vector<games::CapturedDatagram> capture(std::string_view name) {
  return must(games::read_capture(game_data(fmt::format("captures/{}.udp.gz", name))));
}

// Horizon's packet is Motorsport 7's with twelve bytes more after the sled, and one at the end.
std::vector<games::CapturedDatagram> as_horizon(std::vector<games::CapturedDatagram> datagrams) {
  for (games::CapturedDatagram& datagram : datagrams) {
    // What stood at byte 232 now stands at 244, the offset that bad_datagrams uses for this game.
    // Bytes before 232 stay put, and 311 bytes become 324.
    datagram.bytes.insert(datagram.bytes.begin() + 232, 12, 0);
    datagram.bytes.push_back(0);
  }
  return datagrams;
}

// Assetto Corsa names car and track only in its answer to the handshake.
std::vector<games::CapturedDatagram> answered(std::vector<games::CapturedDatagram> datagrams) {
  // The answer takes index 0, which shifts the captured datagrams up by one. The splice lists for
  // these streams therefore begin at 1, behind the answer.
  datagrams.insert(datagrams.begin(),
                   {.time_ms = 0, .bytes = games::ac::handshake_answer("car", "monza", "")});
  return datagrams;
}

// What one bad datagram could be, made from the good one beside it.
std::vector<std::pair<std::string, Bytes>> bad_datagrams(games::GameId game, const Bytes& beside) {
  using games::fixtures::noise;
  using games::fixtures::overwritten;
  // Lies before byte 232, so the same offset holds for both Forza layouts.
  constexpr size_t forza_car = 212;
  constexpr size_t ac_laps = 52;
  if (game == games::GameId::ac) {
    return {{"65535 laps", overwritten<int32_t>(beside, ac_laps, 65535)},
            {"99 laps", overwritten<int32_t>(beside, ac_laps, 99)},
            {"random bytes", noise(beside.size(), 'a')},
            {"a handshake answer", games::ac::handshake_answer("another_car", "spa", "")}};
  }
  // Later fields are counted from here: the lap count at dash + 68 is byte 300 in one layout and
  // 312 in the other.
  const size_t dash = game == games::GameId::fh ? 244 : 232;
  // Each entry keeps the length of the good datagram, so length alone cannot give it away. The
  // last one is all zeros except for a 1 in the first four bytes.
  std::vector<std::pair<std::string, Bytes>> bad{
      {"another car", overwritten<int32_t>(beside, forza_car, 1234)},
      {"random bytes", noise(beside.size(), 1)},
      {"65535 laps", overwritten<uint16_t>(beside, dash + 68, 65535)},
      {"99 laps", overwritten<uint16_t>(beside, dash + 68, 99)},
      {"zeros, racing", overwritten<int32_t>(Bytes(beside.size()), 0, 1)}};
  if (game == games::GameId::fh) {
    bad.emplace_back("out of the race", overwritten<uint8_t>(beside, dash + 70, 0));
  }
  return bad;
}

// Forza's and Assetto Corsa's datagrams have no mark that damage would spoil.
TEST(Pipeline, OneBadDatagramCostsNoLapOfForzaOrAssettoCorsa) {
  REQUIRE_GAME_DATA("captures");
  using games::GameId;
  struct Stream {
    std::string name;
    GameId game;
    std::vector<games::CapturedDatagram> datagrams;
    // Where a bad datagram goes in, before the datagram of that index: at the start, mid-lap,
    // right after a lap closes where the stream has one, and at the end.
    std::vector<size_t> splices;
  };
  const std::vector<games::CapturedDatagram> laguna = capture("forza-7-laguna-lap-rebuilt");
  // Index 684 holds the datagram that closes the lap, so a splice at 685 lands right behind it. A
  // splice equal to the stream's size appends.
  const Stream streams[] = {
      {"forza-7-laguna-lap-rebuilt", GameId::forza, laguna, {0, 400, 685, laguna.size()}},
      {"forza-7-laguna-lap-rebuilt in Horizon",
       GameId::fh,
       as_horizon(laguna),
       {0, 400, 685, laguna.size()}},
      {"ac-monza-pit-exit", GameId::ac, answered(capture("ac-monza-pit-exit")), {1, 2000, 4001}},
      {"ac-monza-freeze", GameId::ac, answered(capture("ac-monza-freeze")), {1, 30, 542}}};
  const Outcome::Lap laguna_lap{.number = 1, .time_ms = 75'256, .valid = true, .samples = 684};
  for (const auto& [name, game, datagrams, splices] : streams) {
    // The clean run is the yardstick for every splice, so it is first checked by itself; two
    // equally wrong runs would otherwise pass as equal.
    const Outcome clean = drive(game, datagrams);
    EXPECT_EQ(clean.sessions, 1U) << name;
    EXPECT_EQ(clean.driving_partial, game == GameId::ac) << name;
    if (game != GameId::ac) {
      EXPECT_THAT(clean.laps, ElementsAre(laguna_lap)) << name;
    }
    for (const size_t at : splices) {
      // A splice at the end has no datagram after it, so the last one serves as the model. Only
      // this lookup is clamped: the insertion below needs an index no greater than the stream's
      // size.
      const games::CapturedDatagram& beside = datagrams[std::min(at, datagrams.size() - 1)];
      for (const auto& [what, bytes] : bad_datagrams(game, beside.bytes)) {
        SCOPED_TRACE(fmt::format("{} before datagram {} of {}", what, at, name));
        std::vector<games::CapturedDatagram> spliced = datagrams;
        // The bad datagram shares its neighbour's time, so the splice adds no time to the stream.
        spliced.insert(spliced.begin() + static_cast<ptrdiff_t>(at),
                       {.time_ms = beside.time_ms, .bytes = bytes});
        // Compares everything, including the unfinished lap, the cars and the session keys, so
        // even one bad sample let through would show.
        EXPECT_EQ(drive(game, spliced), clean);
      }
    }
  }
}

// At a finish the game may send its last datagram, or turn to zeros, just after the line.
TEST(Pipeline, ALapClosedInTheLastDatagramOfForzaIsKept) {
  REQUIRE_GAME_DATA("captures");
  std::vector<games::CapturedDatagram> to_the_line = capture("forza-7-laguna-lap-rebuilt");
  // Keeps indices 0 to 684, so the stream stops with the very datagram in which the lap closes.
  to_the_line.resize(685);
  std::vector<games::CapturedDatagram> then_zeros = to_the_line;
  // Adds 120 zeroed datagrams 16 ms apart, 1920 ms in all, each as long as a real one.
  for (uint32_t i = 1; i <= 120; ++i) {
    then_zeros.push_back({.time_ms = to_the_line.back().time_ms + 16 * i, .bytes = Bytes(311)});
  }
  const Outcome::Lap lap{.number = 1, .time_ms = 75'256, .valid = true, .samples = 684};
  // Only the laps are compared, as the unfinished lap may differ between the two endings.
  for (const auto& [what, datagrams] : {std::pair{"stopped", to_the_line}, {"zeros", then_zeros}}) {
    EXPECT_THAT(drive(games::GameId::forza, datagrams).laps, ElementsAre(lap)) << what;
  }
}

// Enough for three laps in the slowest car.
constexpr int demo_samples = 215 * 60;

// The lap count is asserted because the code below reads the last lap. A failed assertion leaves
// only this helper, and the calling test goes on.
void expect_good_laps(const LiveSession& session, const normalized::NormalizedFrame& frame) {
  ASSERT_GE(session.laps.size(), 3);
  // Equal sizes mean that no lap was invalid or estimated.
  EXPECT_THAT(official_times_of_valid_laps(session), SizeIs(session.laps.size()));
  EXPECT_THAT(session.track_library.tracks, SizeIs(1));
  EXPECT_NEAR(frame[slot::delta_live], 0, 3000);
  double sectors_ms = 0;
  for (const std::optional<double>& time_ms : session.laps.back().summary.sector_times) {
    // An absent sector time adds no_value and not 0, so that the sum cannot come out near the lap
    // time by chance.
    sectors_ms += time_ms.value_or(no_value);
  }
  EXPECT_NEAR(sectors_ms, session.laps.back().summary.time_ms, 50);
}

TEST(Pipeline, TheGt7DemoCompletesLapsWithAndWithoutAGameClock) {
  for (const auto variant : {protocol::PacketVariant::a, protocol::PacketVariant::c}) {
    SCOPED_TRACE(json::name_of(variant));
    games::Gt7Demo demo(variant);
    // A fresh rig for each variant, since the check for exactly one track would fail to tell the
    // runs apart if they shared a library.
    testing::Gt7Rig rig;
    for (int i = 0; i < demo_samples; ++i) {
      rig.receive(demo.next_datagram().bytes());
    }
    expect_good_laps(rig.session, rig.frame);
  }
}

TEST(Pipeline, EveryOtherDemoCompletesLaps) {
  // Starts at 1 to leave out the game with value 0. The cast relies on the enum's values running
  // on without gaps.
  for (size_t number = 1; number < json::enum_names<games::GameId>.size(); ++number) {
    games::GameDemo demo(static_cast<games::GameId>(number));
    SCOPED_TRACE(json::name_of(demo.game()));
    testing::Driver driver;
    for (int i = 0; i < demo_samples; ++i) {
      driver.sample = demo.next_sample();
      // At 60 samples a second, the 12,900 samples make 215 seconds of driving.
      driver.feed(1000.0 / 60);
    }
    expect_good_laps(driver.session, driver.frame);
  }
}

}  // namespace
}  // namespace corvane::session
