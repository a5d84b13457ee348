#include <benchmark/benchmark.h>
#include <sodium.h>

#include "allocations.h"
#include "derived/derived.h"
#include "games/decoder.h"
#include "games/demo/f1_stream.h"
#include "games/demo/gt7_demo.h"
#include "normalized/gt7_frame.h"
#include "source/gt7_source.h"

namespace corvane {
namespace {

constexpr size_t ten_seconds = 600;

// The floor of a GT7 decode: the Salsa20 call that no decode can avoid, on `size` bytes.
void salsa20_on(size_t size, benchmark::State& state) {
  benchmark::DoNotOptimize(sodium_init());
  const std::array<uint8_t, crypto_stream_salsa20_KEYBYTES> key{};
  const std::array<uint8_t, crypto_stream_salsa20_NONCEBYTES> nonce{};
  const std::array<uint8_t, protocol::max_packet_size> datagram{};
  std::array<uint8_t, protocol::max_packet_size> plain{};
  for (auto _ : state) {
    crypto_stream_salsa20_xor(plain.data(), datagram.data(), size, nonce.data(), key.data());
    benchmark::DoNotOptimize(plain);
  }
}

// A datagram of each variant to the frame with its derived channels. Goal: within 3 times its
// floor, the Salsa20 call on as many bytes.
void gt7_datagram_to_frame(benchmark::State& state) {
  const protocol::PacketFormat& format = protocol::packet_formats.at(state.range(0));
  games::Gt7Demo demo(format.variant);
  std::vector<protocol::PacketBytes> datagrams(ten_seconds);
  std::ranges::generate(datagrams, [&] { return demo.next_datagram(); });

  derived::DerivedState derived;
  normalized::NormalizedFrame frame = normalized::empty_frame();
  size_t count = 0;
  const uint64_t allocations_before = bench::allocations();
  for (auto _ : state) {
    source::Gt7Reception reception;
    if (!source::decode_gt7(datagrams[++count % ten_seconds].bytes(), reception)) {
      state.SkipWithError("the demo's datagram did not decode");
      break;
    }
    normalized::from_gt7_packet(reception.packet, frame);
    derived::update(derived, frame, {}, true, games::demo_step_s,
                    static_cast<double>(count) * games::demo_step_s * 1000);
    benchmark::DoNotOptimize(frame);
  }
  // Goal: none.
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(bench::allocations() - allocations_before),
                         benchmark::Counter::kAvgIterations);
  state.SetLabel(std::string(1, format.letter));
}
BENCHMARK(gt7_datagram_to_frame)->DenseRange(0, protocol::packet_formats.size() - 1);

void gt7_datagram_to_frame_floor(benchmark::State& state) {
  const protocol::PacketFormat& format = protocol::packet_formats.at(state.range(0));
  salsa20_on(format.size, state);
  state.SetLabel(std::string(1, format.letter));
}
BENCHMARK(gt7_datagram_to_frame_floor)->DenseRange(0, protocol::packet_formats.size() - 1);

// A datagram to its values, for each variant, against the Salsa20 that no decode can avoid on the
// same number of bytes. Goal: within 1.4 times that floor.
void gt7_datagram_to_values(benchmark::State& state) {
  const protocol::PacketFormat& format = protocol::packet_formats.at(state.range(0));
  games::Gt7Demo demo(format.variant);
  std::vector<protocol::PacketBytes> datagrams(ten_seconds);
  std::ranges::generate(datagrams, [&] { return demo.next_datagram(); });

  size_t count = 0;
  for (auto _ : state) {
    // A new reception each time, as the source makes one in its list for each datagram.
    source::Gt7Reception reception;
    if (!source::decode_gt7(datagrams[++count % ten_seconds].bytes(), reception)) {
      state.SkipWithError("the demo's datagram did not decode");
      break;
    }
    benchmark::DoNotOptimize(reception);
  }
  state.SetLabel(std::string(1, format.letter));
}
BENCHMARK(gt7_datagram_to_values)->DenseRange(0, protocol::packet_formats.size() - 1);

void gt7_datagram_to_values_floor(benchmark::State& state) {
  const protocol::PacketFormat& format = protocol::packet_formats.at(state.range(0));
  salsa20_on(format.size, state);
  state.SetLabel(std::string(1, format.letter));
}
BENCHMARK(gt7_datagram_to_values_floor)->DenseRange(0, protocol::packet_formats.size() - 1);

// All the datagrams of one game frame to its sample, with the standings of twelve cars.
void f1_datagrams_to_sample(benchmark::State& state) {
  games::F1Stream stream(1);
  std::vector<std::vector<Bytes>> frames(ten_seconds);
  std::ranges::generate(frames, [&] { return stream.next_frame(); });

  const auto decoder = games::make_decoder(games::GameId::f1);
  std::vector<games::Sample> samples;
  size_t count = 0;
  const uint64_t allocations_before = bench::allocations();
  for (auto _ : state) {
    for (const Bytes& datagram : frames[count++ % ten_seconds]) {
      decoder->decode(datagram, 0, samples);
    }
    samples.clear();
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(bench::allocations() - allocations_before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(f1_datagrams_to_sample);

}  // namespace
}  // namespace corvane
