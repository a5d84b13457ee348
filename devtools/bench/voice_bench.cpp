#include <benchmark/benchmark.h>

#include "allocations.h"
#include "derived/derived.h"
#include "engineer/rules.h"
#include "games/demo/gt7_demo.h"
#include "max/memory.h"
#include "normalized/gt7_frame.h"
#include "source/gt7_source.h"

namespace corvane {
namespace {

constexpr size_t a_minute = 3600;

// Goal: the engineer's rules and the assistant's reactions add at most 0.3 µs to a frame, and
// allocate nothing. The frames are a minute of the GT7 demo, driving, at 60 Hz.
void voice_on_frame(benchmark::State& state) {
  games::Gt7Demo demo(protocol::PacketVariant::c);
  derived::DerivedState derived;
  std::vector<normalized::NormalizedFrame> frames(a_minute, normalized::empty_frame());
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto reception = source::decode_gt7(demo.next_datagram().bytes());
    normalized::from_gt7_packet(reception.value().packet, frames[i]);
    derived::update(derived, frames[i], {}, true, games::demo_step_s,
                    static_cast<double>(i) * games::demo_step_s * 1000);
  }
  engineer::EngineerState engineer;
  max::MaxState max;
  size_t count = 0;
  double time_ms = 0;
  uint64_t allocations_before = 0;
  for (auto _ : state) {
    if (count == 1) {
      // The first frames start the stint, which queues and says a clip.
      allocations_before = bench::allocations();
    }
    const normalized::NormalizedFrame& frame = frames[count++ % a_minute];
    if (count % a_minute == 0) {
      time_ms = 0;
    }
    time_ms += games::demo_step_s * 1000;
    benchmark::DoNotOptimize(engineer::evaluate_rules(engineer, frame, time_ms));
    benchmark::DoNotOptimize(max::frame_reactions(max, frame));
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(bench::allocations() - allocations_before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(voice_on_frame);

}  // namespace
}  // namespace corvane
