#include "games/sample_agreement.h"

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

// The positions in `moments`, 16 ms apart, of the samples let through, in the order they were.
std::vector<size_t> let_through(const std::vector<Moment>& moments) {
  SampleAgreement agreement;
  std::vector<Sample> released;
  for (size_t i = 0; i < moments.size(); ++i) {
    const double now_ms = 16.0 * static_cast<double>(i);
    Sample sample;
    sample.input.car_code = moments[i].car;
    sample.input.session_key = moments[i].session;
    sample.values[slot::timing_lap_count] = moments[i].lap;
    sample.values[slot::timing_current_lap_time_game] = moments[i].lap_ms.value_or(no_value);
    sample.values[slot::engine_rpm] = static_cast<double>(i);
    agreement.add(std::move(sample), now_ms, released);
  }
  std::vector<size_t> order;
  for (const Sample& sample : released) {
    order.push_back(static_cast<size_t>(sample.values[slot::engine_rpm]));
  }
  return order;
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
      {"the last sample breaking", stream(7, 7, car_8), {0, 1, 2, 3, 4, 5, 6}},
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

TEST(SampleAgreement, LetsEveryDemoThrough) {
  for (const GameId game : {GameId::forza, GameId::fh, GameId::ac, GameId::f1, GameId::ams2}) {
    GameDemo demo(game, 2);
    SampleAgreement agreement;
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

// A second of a car driving on lap 3, as the game would send it.
std::vector<Bytes> forza_stream() {
  std::vector<Bytes> datagrams;
  for (int i = 0; i < 60; ++i) {
    Bytes& bytes = datagrams.emplace_back(forza::motorsport_7_size);
    store_le<int32_t>(bytes, 0, 1);
    store_le<uint32_t>(bytes, 4, 16 * i);
    store_le<int32_t>(bytes, 212, 2400);
    store_le<float>(bytes, forza::dash::motorsport_offset, 10.0F * static_cast<float>(i));
    store_le<float>(bytes, forza::dash::motorsport_offset + 60,
                    40 + 0.016F * static_cast<float>(i));
    store_le<uint16_t>(bytes, forza::dash::motorsport_offset + 68, 2);
  }
  return datagrams;
}

std::vector<Bytes> ac_stream() {
  std::vector<Bytes> datagrams{ac::handshake_answer("car", "monza", "")};
  for (int i = 0; i < 60; ++i) {
    Bytes& bytes = datagrams.emplace_back(328);
    bytes[0] = 'a';
    store_le<int32_t>(bytes, 40, 40'000 + 16 * i);
    store_le<int32_t>(bytes, 52, 2);
    store_le<float>(bytes, 308, 0.6F + 0.001F * static_cast<float>(i));
    store_le<float>(bytes, 316, 10.0F * static_cast<float>(i));
  }
  return datagrams;
}

// What the session is told of each sample: car, session, lap, lap clock, lap fraction.
using Told = std::tuple<int32_t, std::string, int32_t, double, double>;

std::vector<Told> decode(GameId game, const std::vector<Bytes>& datagrams) {
  const auto decoder = make_decoder(game);
  std::vector<Sample> samples;
  for (size_t i = 0; i < datagrams.size(); ++i) {
    decoder->decode(datagrams[i], 16.0 * static_cast<double>(i), samples);
  }
  std::vector<Told> told;
  for (const Sample& sample : samples) {
    const SessionInput& input = sample.input;
    told.emplace_back(input.car_code, input.session_key.value_or(""), input.lap_count,
                      input.current_lap_ms.value_or(-1), input.lap_fraction.value_or(-1));
  }
  return told;
}

TEST(SampleAgreement, OneBadDatagramChangesNothingThatForzaOrAssettoCorsaTell) {
  const std::vector<Bytes> forza = forza_stream();
  const std::vector<Bytes> ac = ac_stream();
  const size_t laps_at = forza::dash::motorsport_offset + 68;
  const struct {
    std::string what;
    GameId game;
    Bytes bad;
  } cases[] = {
      {"another car", GameId::forza, fixtures::overwritten<int32_t>(forza[30], 212, 99)},
      {"noise", GameId::forza, fixtures::noise(forza::motorsport_7_size, 1)},
      {"65535 laps", GameId::forza, fixtures::overwritten<uint16_t>(forza[30], laps_at, 65535)},
      {"zeros, racing", GameId::forza,
       fixtures::overwritten<int32_t>(Bytes(forza::motorsport_7_size), 0, 1)},
      {"99 laps", GameId::ac, fixtures::overwritten<int32_t>(ac[30], 52, 98)},
      {"a clock back", GameId::ac, fixtures::overwritten<int32_t>(ac[30], 40, 0)},
      {"a handshake answer", GameId::ac, ac::handshake_answer("other", "spa", "")},
  };
  for (const auto& [what, game, bad] : cases) {
    std::vector<Bytes> datagrams = game == GameId::ac ? ac : forza;
    const std::vector<Told> clean = decode(game, datagrams);
    datagrams.insert(datagrams.begin() + 31, bad);
    EXPECT_EQ(decode(game, datagrams), clean) << what;
  }
}

}  // namespace
}  // namespace corvane::games
