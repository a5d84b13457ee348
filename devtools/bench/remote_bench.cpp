#include <atomic>
#include <cmath>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include "allocations.h"
#include "base/testing/results.h"
#include "base/thread.h"
#include "engine/telemetry_frame.h"
#include "latency.h"
#include "peer/testing/loopback.h"
#include "remote/testing/link_rig.h"
#include "remote/wire/frame_codec.h"

namespace corvane::remote {
namespace {

using namespace std::chrono_literals;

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
      std::string payload = wire::encode_frame(encoder, fields, frame.values);
      bytes += payload.size();
      benchmark::DoNotOptimize(payload);
    }
  }
  state.counters["bytes_per_engineer"] = benchmark::Counter(static_cast<double>(bytes) / engineers,
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(remote_frame_for_four_engineers);

// The real link on this machine alone: no relay, and the driver's loopback address in the code.
Result<std::unique_ptr<peer::Endpoint>> open_real(peer::EndpointOptions options) {
  options.relay.clear();
  return peer::Endpoint::open(std::move(options));
}

std::string on_loopback(const std::string& code) {
  const wire::EngineerCode parsed = corvane::testing::must(wire::parse_engineer_code(code));
  return wire::format_engineer_code(parsed.secret, peer::testing::loopback_address(parsed.address));
}

// How often this thread gave up the processor of its own accord (to wait), and how often the
// system took it away.
struct Switches {
  long waits = 0;
  long preemptions = 0;
};

Switches switches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return {.waits = usage.ru_nvcsw, .preemptions = usage.ru_nivcsw};
}

// What the engine thread pays for each frame while four engineers follow, and how many frames each
// of them gets in a second. Goal: no wait, one copy of the frame whatever the number of engineers,
// and 20 frames a second for each engineer.
void publish_frames_to_four_engineers(benchmark::State& state, bool over_quic) {
  const auto network = peer::testing::MemoryNetwork::create();
  testing::LinkApp driver =
      over_quic ? testing::LinkApp(EndpointFactory(open_real)) : testing::LinkApp(network);
  std::string code = corvane::testing::must(driver.service.start_sharing("Bench"));
  if (over_quic) {
    code = on_loopback(code);
  }
  std::vector<std::unique_ptr<testing::RawEngineer>> followers;
  std::atomic<bool> running = true;
  std::array<std::atomic<size_t>, engineers> received{};
  std::vector<Thread> readers;
  for (size_t i = 0; i < engineers; ++i) {
    followers.push_back(over_quic ? std::make_unique<testing::RawEngineer>(
                                        corvane::testing::must(
                                            open_real({.alpn = std::string(wire::protocol_name)})),
                                        code)
                                  : std::make_unique<testing::RawEngineer>(*network, code));
    followers.back()->join();
    readers.emplace_back(
        "reader", [&running, &count = received[i], follower = followers.back().get()] {
          while (running) {
            const auto message =
                wire::read_message(*follower->stream, wire::max_message, testing::soon());
            if (!message) {
              return;
            }
            if (message->kind == static_cast<uint8_t>(wire::Kind::frame)) {
              ++count;
            }
          }
        });
  }
  const std::vector<engine::TelemetryFrame> frames = moving_frames();
  size_t count = 0;
  for (std::atomic<size_t>& frames_received : received) {
    frames_received = 0;
  }
  const auto publish_times = std::make_unique<bench::LatencyHistogram>();
  const uint64_t allocations_before = bench::allocations();
  const Switches switches_before = switches();
  const Instant start = SteadyClock::now();
  for (auto _ : state) {
    const Instant before = SteadyClock::now();
    driver.service.publish_frame(frames[++count % frames.size()]);
    publish_times->add(SteadyClock::now() - before);
  }
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(bench::allocations() - allocations_before),
                         benchmark::Counter::kAvgIterations);
  // Nothing else in the loop sleeps, so each wait is one inside publish_frame. Preemptions, on a
  // busy machine, are what the longest publish mostly shows.
  const Switches switches_after = switches();
  state.counters["engine_thread_waits"] =
      static_cast<double>(switches_after.waits - switches_before.waits);
  state.counters["engine_thread_preemptions"] =
      static_cast<double>(switches_after.preemptions - switches_before.preemptions);
  state.counters["publish_p50_us"] = publish_times->quantile_us(0.5);
  state.counters["publish_p99_us"] = publish_times->quantile_us(0.99);
  state.counters["publish_max_us"] = publish_times->longest_us();
  for (size_t i = 0; i < engineers; ++i) {
    state.counters[fmt::format("engineer_{}_frames_per_s", i + 1)] =
        static_cast<double>(received[i].load()) / seconds;
  }
  running = false;
  driver.service.stop_sharing();
}

void remote_publish_frame_to_four_engineers(benchmark::State& state) {
  publish_frames_to_four_engineers(state, false);
}
BENCHMARK(remote_publish_frame_to_four_engineers);

void remote_publish_frame_to_four_engineers_over_quic(benchmark::State& state) {
  publish_frames_to_four_engineers(state, true);
}
// Long enough that the engineers' share of frames is counted over seconds.
BENCHMARK(remote_publish_frame_to_four_engineers_over_quic)->MinTime(3.0)->UseRealTime();

// Goal: within 2 s, the largest reply that an engineer's reader takes, as one framed message from
// the driver's write to the engineer's whole read, over the real link on loopback.
void remote_40_mib_reply_over_quic(benchmark::State& state) {
  auto driver = corvane::testing::must(open_real({.alpn = std::string(wire::protocol_name)}));
  auto engineer = corvane::testing::must(open_real({.alpn = std::string(wire::protocol_name)}));
  const std::string reply = wire::frame_message(
      wire::Kind::reply, std::string(wire::max_message - wire::header_size, 'r'));
  for (auto _ : state) {
    state.PauseTiming();
    Thread accepting;
    std::unique_ptr<peer::Connection> accepted;
    std::unique_ptr<peer::Stream> served;
    accepting = Thread("accept", [&] {
      accepted = corvane::testing::must(driver->accept(testing::soon()));
      served = corvane::testing::must(accepted->accept_stream(testing::soon()));
    });
    auto dialled = corvane::testing::must(
        engineer->dial(peer::testing::loopback_address(*driver), testing::soon()));
    auto request = corvane::testing::must(dialled->open_stream(testing::soon()));
    corvane::testing::must(request->write("?", testing::soon()));
    accepting.join();
    state.ResumeTiming();

    Thread writing("write",
                   [&] { corvane::testing::must(served->write(reply, SteadyClock::now() + 30s)); });
    const auto message = wire::read_message(*request, wire::max_message, SteadyClock::now() + 30s);
    writing.join();
    if (!message || message->payload.size() != wire::max_message - wire::header_size) {
      state.SkipWithError("the reply did not arrive whole");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(remote_40_mib_reply_over_quic)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Goal: within 2 s, the largest reply to a request that the engineer's app forwarded, from the
// driver's write to the answer of the engineer's request, which has read, matched and passed on
// the reply by then.
void remote_40_mib_reply_to_a_forwarded_request_over_quic(benchmark::State& state) {
  testing::RawDriver driver(
      corvane::testing::must(open_real({.alpn = std::string(wire::protocol_name)})));
  testing::LinkApp engineer{EndpointFactory(open_real)};
  {
    Thread admitting("admit", [&] { driver.admit(); });
    corvane::testing::must(engineer.service.connect(on_loopback(driver.code), "Bench"));
  }
  const std::string result(wire::max_message - 64, 'r');
  for (auto _ : state) {
    state.PauseTiming();
    bridge::MethodOutcome answer;
    Thread asking("ask", [&] {
      answer = engineer.service.handle_request("export_session", json::Value(json::Object()));
    });
    const json::Value request = testing::params(driver.read().payload);
    const std::string reply = wire::frame_message(
        wire::Kind::reply, json::object("id", request["id"], "ok", true, "result", result).text);
    state.ResumeTiming();

    corvane::testing::must(wire::write_message(*driver.stream, reply, SteadyClock::now() + 30s));
    asking.join();
    if (!answer || !*answer || (*answer)->text.size() != result.size() + 2) {
      state.SkipWithError("the reply did not arrive whole");
    }
  }
}
BENCHMARK(remote_40_mib_reply_to_a_forwarded_request_over_quic)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane::remote
