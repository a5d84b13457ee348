#pragma once

#include <cmath>
#include <cstdlib>

#include "base/text.h"
#include "games/decoder.h"

namespace corvane::fuzz {

inline void require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

inline void check_sample(const games::Sample& sample) {
  require(std::ranges::none_of(sample.values, [](double value) { return std::isinf(value); }));
  const double fraction = sample.input.lap_fraction.value_or(0);
  require(fraction >= 0 && fraction <= 1);
  require(is_valid_utf8(sample.input.session_key.value_or("")));
  for (const auto& [key, text] : sample.meta) {
    require(is_valid_utf8(text));
  }
  if (sample.standings) {
    require(std::ranges::is_sorted(*sample.standings, {}, &games::CarStanding::position));
    for (const games::CarStanding& car : *sample.standings) {
      require(is_valid_utf8(car.name) && is_valid_utf8(car.car_class.value_or("")));
    }
  }
}

// Plays an input to a game's decoder as a run of datagrams: each a u16 length, then its bytes. Each
// is played as it is, and again after `shape(Bytes&)` has given it a length and header that pass;
// then the stream ends.
template <typename Shape>
void play_stream(games::GameId game, ByteView input, Shape shape) {
  const auto decoder = games::make_decoder(game);
  std::vector<games::Sample> samples;
  double now_ms = 0;
  for (ByteReader reader(input); const auto length = reader.read_le<uint16_t>(); now_ms += 200) {
    const ByteView bytes = reader.take(std::min<size_t>(*length, reader.rest().size())).value();
    decoder->decode(bytes, now_ms, samples);
    if (!bytes.empty()) {
      Bytes shaped(bytes.begin(), bytes.end());
      shape(shaped);
      decoder->decode(shaped, now_ms, samples);
    }
    decoder->idle(now_ms, samples);
    std::ranges::for_each(samples, check_sample);
    samples.clear();
  }
  decoder->end(now_ms, samples);
  std::ranges::for_each(samples, check_sample);
}

// Repeats the bytes up to the size, so that a short input reaches every field.
inline void stretch(Bytes& bytes, size_t size) {
  const size_t period = bytes.size();
  bytes.resize(size);
  for (size_t i = period; i < size; ++i) {
    bytes[i] = bytes[i - period];
  }
}

}  // namespace corvane::fuzz
