/*
 * Helpers that run datagrams through a game's decoder and check what comes out. A refused datagram
 * is recorded as a test failure, but the helper carries on.
 */
#include "games/testing/streams.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "normalized/channels.h"

namespace corvane::games::fixtures {

std::vector<CapturedDatagram> capture(std::string_view name) {
  return testing::must(read_capture(testing::game_data(fmt::format("captures/{}.udp.gz", name))));
}

std::vector<Sample> decode_all(GameId game, std::span<const CapturedDatagram> datagrams) {
  // A new decoder for each call, so nothing carries over from one list of datagrams to the next.
  const auto decoder = make_decoder(game);
  std::vector<Sample> samples;
  for (const CapturedDatagram& datagram : datagrams) {
    EXPECT_TRUE(decoder->decode(datagram.bytes, datagram.time_ms, samples)) << datagram.time_ms;
  }
  return samples;
}

Bytes noise(size_t size, uint8_t first) {
  // Seeded with the size: two calls for the same size differ in the first byte at most.
  std::mt19937 random(size);
  Bytes bytes(size);
  std::ranges::generate(bytes, [&] { return static_cast<uint8_t>(random()); });
  // Throws for a size of 0.
  bytes.at(0) = first;
  return bytes;
}

void expect_readings(const normalized::NormalizedFrame& frame,
                     const std::vector<Reading>& readings) {
  for (const auto& [slot, value, tolerance] : readings) {
    const std::string& id = normalized::channels()[slot].id;
    if (std::isnan(value)) {
      EXPECT_TRUE(std::isnan(frame[slot])) << id << " is " << frame[slot];
    } else {
      EXPECT_NEAR(frame[slot], value, tolerance) << id;
    }
  }
}

std::vector<Sample> Feed::send(ByteView datagram) {
  // The clock moves first, so the first datagram arrives at 16.7 ms, not at 0.
  wait(1000.0 / 60);
  std::vector<Sample> samples;
  EXPECT_TRUE(decoder_->decode(datagram, now_ms_, samples));
  return samples;
}

Sample Feed::sample_of(ByteView datagram) {
  const std::vector<Sample> samples = send(datagram);
  EXPECT_EQ(samples.size(), 1U);
  // at() throws when the decoder gave nothing, since the check above does not stop the test.
  return samples.at(0);
}

}  // namespace corvane::games::fixtures
