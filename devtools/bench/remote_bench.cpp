#include <atomic>
#include <cmath>

#include <benchmark/benchmark.h>

#include "allocations.h"
#include "base/testing/results.h"
#include "base/thread.h"
#include "engine/telemetry_frame.h"
#include "remote/testing/link_rig.h"
#include "remote/wire/frame_codec.h"

namespace corvane::remote {
namespace {

constexpr size_t engineers = 4;
constexpr size_t one_second = 60;

// A second of frames in which about half of the channels move.
std::vector<engine::TelemetryFrame> moving_frames() {
  std::vector<engine::TelemetryFrame> frames(one_second);
  for (size_t number = 0; number < frames.size(); ++number) {
    frames[number].seq = number + 1;
    frames[number].t = static_cast<double>(number) * 1000.0 / one_second;
    for (size_t i = 0; i < frames[number].values.size(); ++i) {
      frames[number].values[i] =
          i % 2 == 0 ? std::sin(static_cast<double>(number + i)) : static_cast<double>(i);
    }
  }
  return frames;
}

// Goal: a frame for each of four engineers in well under the 50 ms between two of them; this is
// the writers' share of the work, not the engine's.
void remote_frame_for_four_engineers(benchmark::State& state) {
  const std::vector<engine::TelemetryFrame> frames = moving_frames();
  std::array<wire::FrameEncoder, engineers> encoders;
  size_t count = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const engine::TelemetryFrame& frame = frames[++count % frames.size()];
    const wire::FrameFields fields{.seq = frame.seq, .t = frame.t};
    for (wire::FrameEncoder& encoder : encoders) {
      const std::string payload = wire::encode_frame(encoder, fields, frame.values);
      bytes += payload.size();
      benchmark::DoNotOptimize(payload);
    }
  }
  state.counters["bytes_per_engineer"] = benchmark::Counter(static_cast<double>(bytes) / engineers,
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(remote_frame_for_four_engineers);

// What the engine thread pays for each frame while four engineers follow. Goal: no wait, and one
// copy of the frame whatever the number of engineers.
void remote_publish_frame_to_four_engineers(benchmark::State& state) {
  const auto network = peer::testing::MemoryNetwork::create();
  testing::LinkApp driver(network);
  const std::string code = corvane::testing::must(driver.service.start_sharing("Bench"));
  std::vector<std::unique_ptr<testing::RawEngineer>> followers;
  std::atomic<bool> running = true;
  std::vector<Thread> readers;
  for (size_t i = 0; i < engineers; ++i) {
    followers.push_back(std::make_unique<testing::RawEngineer>(*network, code));
    followers.back()->join();
    readers.emplace_back("reader", [&running, follower = followers.back().get()] {
      while (running) {
        if (!wire::read_message(*follower->stream, wire::max_message, testing::soon())) {
          return;
        }
      }
    });
  }
  const std::vector<engine::TelemetryFrame> frames = moving_frames();
  size_t count = 0;
  const uint64_t allocations_before = bench::allocations();
  for (auto _ : state) {
    driver.service.publish_frame(frames[++count % frames.size()]);
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(bench::allocations() - allocations_before),
                         benchmark::Counter::kAvgIterations);
  running = false;
  driver.service.stop_sharing();
}
BENCHMARK(remote_publish_frame_to_four_engineers);

}  // namespace
}  // namespace corvane::remote
