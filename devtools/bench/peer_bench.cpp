/*
 * Each iteration connects two endpoints of this process afresh with the clock stopped, then times
 * one bulk reply, written on a second thread while the benchmark's thread reads it to the end.
 */
#include <future>

#include <benchmark/benchmark.h>

#include "base/testing/results.h"
#include "peer/peer.h"
#include "peer/testing/loopback.h"

namespace corvane::peer {
namespace {

using namespace std::chrono_literals;
using corvane::testing::must;
using testing::loopback_address;

constexpr size_t reply_bytes = 40 * 1024 * 1024;

std::unique_ptr<Endpoint> open_endpoint() {
  EndpointOptions options;
  options.alpn = "corvane-bench/1";
  return must(Endpoint::open(options));
}

// Goal: within 2 s, the largest reply that the engineer link allows, from the driver's first
// write to the engineer's last read, over one stream on loopback.
void peer_40_mib_reply_over_loopback(benchmark::State& state) {
  auto driver = open_endpoint();
  auto engineer = open_endpoint();
  const std::string reply(reply_bytes, 'r');
  std::vector<std::byte> buffer(256 * 1024);
  for (auto _ : state) {
    state.PauseTiming();
    auto accepting =
        std::async(std::launch::async, [&] { return driver->accept(SteadyClock::now() + 5s); });
    auto dialled = must(engineer->dial(loopback_address(*driver), SteadyClock::now() + 5s));
    auto accepted = must(accepting.get());
    auto request = must(dialled->open_stream(SteadyClock::now() + 5s));
    // A QUIC stream shows itself to the other side only once something is sent on it, so this byte
    // has to precede accept_stream.
    must(request->write("?", SteadyClock::now() + 5s));
    auto served = must(accepted->accept_stream(SteadyClock::now() + 5s));
    state.ResumeTiming();

    auto writing = std::async(std::launch::async, [&] {
      must(served->write(reply, SteadyClock::now() + 30s));
      // Ending the stream is what lets the read loop below see a count of 0 and stop.
      served->finish();
    });
    size_t received = 0;
    while (const size_t count = must(request->read_some(buffer, SteadyClock::now() + 30s))) {
      received += count;
    }
    // Rethrows here whatever the writing thread threw.
    writing.get();
    if (received != reply_bytes) {
      state.SkipWithError("the reply arrived cut");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply_bytes));
}
// Wall time is what counts, since the writing thread's work is missing from the main thread's CPU
// time.
BENCHMARK(peer_40_mib_reply_over_loopback)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane::peer
