#include "games/sample_agreement.h"

#include <cstdint>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include "games/ac/decoder.h"
#include "games/demo/game_demo.h"
#include "games/forza/layout.h"
#include "games/testing/streams.h"

namespace corvane::games {
namespace {

// One sample of a car on lap 1 of "monza", its lap clock at 1 s plus the arrival time.
struct Moment {
  int32_t car = 7;
  int32_t lap = 1;
  std::optional<double> lap_ms;
  std::string session = "monza";
};

using Ending = std::function<void(SampleAgreement<>&, double last_ms, std::vector<Sample>&)>;

// The positions in `moments`, 16 ms apart, of the samples let through, in the order they were,
// once `ending` has followed the last.
std::vector<size_t> let_through(const std::vector<Moment>& moments, const Ending& ending) {
  SampleAgreement<> agreement;
  std::vector<Sample> released;
  double now_ms = 0;
  for (size_t i = 0; i < moments.size(); ++i) {
    now_ms = 16.0 * static_cast<double>(i);
    Sample sample;
    sample.input.car_code = moments[i].car;
    sample.input.session_key = moments[i].session;
    sample.values[slot::timing_lap_count] = moments[i].lap;
    sample.values[slot::timing_current_lap_time_game] = moments[i].lap_ms.value_or(no_value);
    sample.values[slot::engine_rpm] = static_cast<double>(i);
    agreement.add(std::move(sample), now_ms, released);
  }
  ending(agreement, now_ms, released);
  std::vector<size_t> order;
  for (const Sample& sample : released) {
    order.push_back(static_cast<size_t>(sample.values[slot::engine_rpm]));
  }
  return order;
}

// By the time the stream has been quiet for `quiet_ms`.
std::vector<size_t> let_through(const std::vector<Moment>& moments,
                                double quiet_ms = lap_close_wait_ms) {
  return let_through(
      moments, [&](SampleAgreement<>& agreement, double last_ms, std::vector<Sample>& released) {
        agreement.settle(last_ms + quiet_ms, released);
      });
}

// Once the stream has ended just after the last.
std::vector<size_t> let_through_to_end(const std::vector<Moment>& moments) {
  return let_through(moments, [](SampleAgreement<>& agreement, double /*last_ms*/,
                                 std::vector<Sample>& released) { agreement.end(released); });
}

// Eight samples of a steady stream, with `change` made to those from `from` to `to`.
std::vector<Moment> stream(size_t from, size_t to, const std::function<void(Moment&)>& change) {
  std::vector<Moment> moments(8);
  for (size_t i = 0; i < moments.size(); ++i) {
    moments[i].lap_ms = 1000 + 16.0 * static_cast<double>(i);
    if (i >= from && i <= to) {
      change(moments[i]);
    }
  }
  return moments;
}

TEST(SampleAgreement, DropsWhatContradictsBothSidesAndPassesWhatLasts) {
  const std::vector<size_t> all{0, 1, 2, 3, 4, 5, 6, 7};
  const std::vector<size_t> but_4{0, 1, 2, 3, 5, 6, 7};
  const auto car_8 = [](Moment& moment) { moment.car = 8; };
  const auto lap_2 = [](Moment& moment) {
    moment.lap = 2;
    *moment.lap_ms -= 1000;
  };
  const struct {
    std::string what;
    std::vector<Moment> moments;
    std::vector<size_t> expected;
  } cases[] = {
      {"steady", stream(0, 0, [](Moment&) {}), all},
      {"another car once", stream(4, 4, car_8), but_4},
      {"another session once", stream(4, 4, [](Moment& m) { m.session = "spa"; }), but_4},
      {"65536 laps once", stream(4, 4, [](Moment& m) { m.lap = 65536; }), but_4},
      {"a clock back once", stream(4, 4, [](Moment& m) { m.lap_ms = 0; }), but_4},
      {"a clock ahead once", stream(4, 4, [](Moment& m) { *m.lap_ms += 5000; }), but_4},
      {"the first sample breaking", stream(0, 0, car_8), {1, 2, 3, 4, 5, 6, 7}},
      {"the second sample breaking", stream(1, 1, car_8), {0, 2, 3, 4, 5, 6, 7}},
      {"the last sample breaking", stream(7, 7, car_8), {0, 1, 2, 3, 4, 5, 6}},
      {"65536 laps in the last sample",
       stream(7, 7, [](Moment& m) { m.lap = 65536; }),
       {0, 1, 2, 3, 4, 5, 6}},
      {"the line in the last sample", stream(7, 7, lap_2), all},
      {"no line past the last lap count there is",
       stream(0, 7,
              [](Moment& m) {
                m.lap = m.lap_ms < 1112 ? INT32_MAX : INT32_MIN;
                m.lap_ms = m.lap_ms < 1112 ? m.lap_ms : 10;
              }),
       {0, 1, 2, 3, 4, 5, 6}},
      {"another car just after the line",
       stream(4, 7,
              [&](Moment& m) {
                m.car = m.lap_ms == 1080 ? 8 : 7;
                lap_2(m);
              }),
       {0, 1, 2, 3, 4, 6, 7}},
      {"two breaks, each its own",
       stream(4, 5, [](Moment& m) { m.car = m.lap_ms < 1070 ? 8 : 9; }),
       {0, 1, 2, 3, 6, 7}},
      {"a change of car", stream(4, 7, car_8), all},
      {"the line", stream(4, 7, lap_2), all},
      {"a rewind", stream(4, 7, [](Moment& m) { *m.lap_ms -= 3000; }), all},
      {"a restart", stream(4, 7, [](Moment& m) { *m.lap_ms -= 1000; }), all},
      {"jitter", stream(4, 4, [](Moment& m) { *m.lap_ms -= 250; }), all},
      {"samples without a clock", stream(3, 5, [](Moment& m) { m.lap_ms.reset(); }), all},
      // The clock from before the gap still holds.
      {"a clock back after a gap",
       stream(3, 5,
              [](Moment& m) { m.lap_ms = m.lap_ms < 1070 ? std::nullopt : std::optional(0.0); }),
       {0, 1, 2, 3, 4, 6, 7}},
  };
  for (const auto& [what, moments, expected] : cases) {
    EXPECT_EQ(let_through(moments), expected) << what;
  }
}

TEST(SampleAgreement, LetsALapClosedInTheLastSampleThroughOnceTheStreamIsQuiet) {
  const auto lap_2 = [](Moment& moment) {
    moment.lap = 2;
    moment.lap_ms = 10;
  };
  EXPECT_EQ(let_through(stream(7, 7, lap_2), lap_close_wait_ms - 1).size(), 7U);
  EXPECT_EQ(let_through(stream(7, 7, lap_2), lap_close_wait_ms).size(), 8U);
  // Its clock must have begun since the last sample of the lap before.
  const auto late_line = [](Moment& moment) {
    moment.lap = 2;
    moment.lap_ms = 5000;
  };
  EXPECT_EQ(let_through(stream(7, 7, late_line)).size(), 7U);
}

// The driver stops the source, or quits, before the stream can say more.
TEST(SampleAgreement, LetsOnlyALapClosedInTheLastSampleThroughWhenTheStreamEnds) {
  const std::tuple<const char*, std::function<void(Moment&)>, size_t> cases[] = {
      {"the line", [](Moment& m) { m = {.lap = 2, .lap_ms = 10}; }, 8},
      {"a line whose clock ran on", [](Moment& m) { m = {.lap = 2, .lap_ms = 5000}; }, 7},
      {"another car", [](Moment& m) { m.car = 8; }, 7},
      {"a lap clock gone back", [](Moment& m) { m.lap_ms = 10; }, 7},
  };
  for (const auto& [what, change, count] : cases) {
    EXPECT_EQ(let_through_to_end(stream(7, 7, change)).size(), count) << what;
  }
}

TEST(SampleAgreement, LetsEveryDemoThrough) {
  for (const GameId game : {GameId::forza, GameId::fh, GameId::ac, GameId::f1, GameId::ams2}) {
    GameDemo demo(game, 2);
    SampleAgreement<> agreement;
    std::vector<Sample> released;
    double now_ms = 0;
    Sample last;
    for (; !demo.race().player().race_over(); now_ms += 1000.0 / 60) {
      last = demo.next_sample();
      agreement.add(last, now_ms, released);
    }
    // Once more, to let through the last when it was held back.
    agreement.add(last, now_ms, released);
    EXPECT_EQ(released.size(), demo.samples_made() + 1) << json::name_of(game);
  }
}

// The datagram in which a car crosses the line in the fixtures below.
constexpr size_t line_at = 30;

// A second of a car in a race, crossing from lap 3 to lap 4, as Motorsport 7 would send it.
std::vector<Bytes> forza_stream() {
  constexpr size_t dash = forza::dash::motorsport_offset;
  std::vector<Bytes> datagrams;
  for (size_t i = 0; i < 60; ++i) {
    const auto step = static_cast<float>(i);
    const bool crossed = i >= line_at;
    Bytes& bytes = datagrams.emplace_back(forza::motorsport_7_size);
    store_le<int32_t>(bytes, 0, 1);
    store_le<uint32_t>(bytes, 4, 16 * i);
    store_le<int32_t>(bytes, 212, 2400);
    store_le<float>(bytes, dash, 10.0F * step);
    store_le<float>(bytes, dash + 60, crossed ? 0.016F * (step - line_at) : 40 + 0.016F * step);
    store_le<float>(bytes, dash + 64, 100 + 0.016F * step);
    store_le<uint16_t>(bytes, dash + 68, crossed ? 3 : 2);
    store_le<uint8_t>(bytes, dash + 70, 1);
  }
  return datagrams;
}

// The same in Horizon's longer packet.
std::vector<Bytes> horizon_stream() {
  std::vector<Bytes> datagrams = forza_stream();
  for (Bytes& bytes : datagrams) {
    bytes.insert(bytes.begin() + 232, 12, 0);
    bytes.push_back(0);
  }
  return datagrams;
}

// The same in Assetto Corsa's, after the answer to the handshake.
std::vector<Bytes> ac_stream() {
  std::vector<Bytes> datagrams{ac::handshake_answer("car", "monza", "")};
  for (size_t i = 0; i < 60; ++i) {
    const bool crossed = i >= line_at;
    const auto laps_ms = static_cast<int32_t>(16 * (crossed ? i - line_at : i));
    Bytes& bytes = datagrams.emplace_back(328);
    bytes[0] = 'a';
    store_le<int32_t>(bytes, 40, crossed ? laps_ms : 40'000 + laps_ms);
    store_le<int32_t>(bytes, 52, crossed ? 3 : 2);
    store_le<float>(bytes, 308, 0.003F * static_cast<float>(laps_ms / 16) + (crossed ? 0 : 0.9F));
    store_le<float>(bytes, 316, 10.0F * static_cast<float>(i));
  }
  return datagrams;
}

// What the session is told of each sample: car, session, lap, lap clock, lap fraction.
using Told = std::tuple<int32_t, std::string, int32_t, double, double>;

// As the live source plays them, 16 ms apart, with a quiet second at the end.
std::vector<Told> decode(GameId game, const std::vector<Bytes>& datagrams) {
  const auto decoder = make_decoder(game);
  std::vector<Sample> samples;
  double now_ms = 0;
  for (const Bytes& datagram : datagrams) {
    now_ms += 16;
    decoder->decode(datagram, now_ms, samples);
    decoder->idle(now_ms, samples);
  }
  decoder->idle(now_ms + lap_close_wait_ms, samples);
  std::vector<Told> told;
  for (const Sample& sample : samples) {
    const SessionInput& input = sample.input;
    told.emplace_back(input.car_code, input.session_key.value_or(""), input.lap_count,
                      input.current_lap_ms.value_or(-1), input.lap_fraction.value_or(-1));
  }
  return told;
}

TEST(SampleAgreement, OneBadDatagramChangesNothingThatForzaOrAssettoCorsaTell) {
  const auto bad_datagrams = [](GameId game, const Bytes& beside) {
    using fixtures::overwritten;
    const size_t dash =
        game == GameId::fh ? forza::dash::horizon_offset : forza::dash::motorsport_offset;
    if (game == GameId::ac) {
      return std::vector<Bytes>{overwritten<int32_t>(beside, 52, 98),
                                overwritten<int32_t>(beside, 40, 200'000),
                                ac::handshake_answer("other", "spa", "")};
    }
    return std::vector<Bytes>{
        overwritten<int32_t>(beside, 212, 99), fixtures::noise(beside.size(), 1),
        overwritten<uint16_t>(beside, dash + 68, 65535), overwritten<uint8_t>(beside, dash + 70, 0),
        overwritten<int32_t>(Bytes(beside.size()), 0, 1)};
  };
  const std::pair<GameId, std::vector<Bytes>> streams[] = {
      {GameId::forza, forza_stream()}, {GameId::fh, horizon_stream()}, {GameId::ac, ac_stream()}};
  for (const auto& [game, datagrams] : streams) {
    const std::vector<Told> clean = decode(game, datagrams);
    const size_t first = game == GameId::ac ? 1 : 0;
    ASSERT_EQ(clean.size(), datagrams.size() - first);
    // At the start, mid-lap, just after the line and at the end.
    for (const size_t at : {first, first + 15, first + line_at + 1, datagrams.size()}) {
      const Bytes& beside = datagrams[std::min(at, datagrams.size() - 1)];
      for (const Bytes& bad : bad_datagrams(game, beside)) {
        SCOPED_TRACE(fmt::format("{} before datagram {}", json::name_of(game), at));
        std::vector<Bytes> spliced = datagrams;
        spliced.insert(spliced.begin() + static_cast<ptrdiff_t>(at), bad);
        EXPECT_EQ(decode(game, spliced), clean);
      }
    }
  }
}

// As at a finish, where the game stops or sends zeros just after the line.
TEST(SampleAgreement, TheLineInTheLastDatagramIsKept) {
  const std::pair<GameId, std::vector<Bytes>> streams[] = {
      {GameId::forza, forza_stream()}, {GameId::fh, horizon_stream()}, {GameId::ac, ac_stream()}};
  for (auto [game, datagrams] : streams) {
    datagrams.resize(datagrams.size() - 59 + line_at);
    EXPECT_EQ(std::get<2>(decode(game, datagrams).back()), 4) << json::name_of(game);
    if (game != GameId::ac) {
      datagrams.insert(datagrams.end(), 60, Bytes(datagrams.back().size()));
      EXPECT_EQ(std::get<2>(decode(game, datagrams).back()), 4) << json::name_of(game);
    }
  }
}

// A paused game goes on sending the same datagram, and damage must not end the pause.
TEST(SampleAgreement, OneBadDatagramDoesNotEndAPauseOfAssettoCorsa) {
  std::vector<Bytes> datagrams = ac_stream();
  datagrams.insert(datagrams.end(), 60, datagrams.back());
  datagrams.insert(datagrams.end() - 20, fixtures::overwritten<int32_t>(datagrams.back(), 52, 98));
  const auto decoder = make_decoder(GameId::ac);
  std::vector<Sample> samples;
  for (size_t i = 0; i < datagrams.size(); ++i) {
    decoder->decode(datagrams[i], 16.0 * static_cast<double>(i), samples);
  }
  ASSERT_EQ(samples.size(), datagrams.size() - 2);
  EXPECT_FALSE(samples[58].input.paused);
  EXPECT_TRUE(
      std::ranges::all_of(std::span(samples).last(25), &SessionInput::paused, &Sample::input));
}

}  // namespace
}  // namespace corvane::games
