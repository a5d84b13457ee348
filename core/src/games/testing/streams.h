#pragma once

#include <string_view>
#include <vector>

#include "games/capture.h"
#include "games/decoder.h"

namespace corvane::games::fixtures {

// A capture of the game data folder, by its name without folder and extension. Guard the test with
// REQUIRE_GAME_DATA("captures").
std::vector<CapturedDatagram> capture(std::string_view name);

// Everything that a game's decoder makes of these datagrams.
std::vector<Sample> decode_all(GameId game, std::span<const CapturedDatagram> datagrams);

// A copy of `datagram` with `value` written over it, little-endian, at `at`.
template <typename T>
Bytes overwritten(Bytes datagram, size_t at, T value) {
  store_le(datagram, at, value);
  return datagram;
}

// Bytes that no game sent, the same on every run, with `first` at their head.
Bytes noise(size_t size, uint8_t first);

// A channel's value as a reference gives it: right to within `tolerance`, or `no_value`.
struct Reading {
  size_t slot;
  double value;
  double tolerance = 0.051;
};

void expect_readings(const normalized::NormalizedFrame& frame,
                     const std::vector<Reading>& readings);

// A decoder fed one datagram at a time, 1/60 s apart.
class Feed {
 public:
  explicit Feed(GameId game) : decoder_(make_decoder(game)) {}

  // What the datagram, which must be the game's, gives.
  std::vector<Sample> send(ByteView datagram);
  // The same, when that must be one sample.
  Sample sample_of(ByteView datagram);

  void wait(double ms) { now_ms_ += ms; }

 private:
  std::unique_ptr<Decoder> decoder_;
  double now_ms_ = 0;
};

}  // namespace corvane::games::fixtures
