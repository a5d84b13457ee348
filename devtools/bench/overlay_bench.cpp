#include <algorithm>
#include <atomic>
#include <thread>

#include <benchmark/benchmark.h>

#include "allocations.h"
#include "application/testing/running_app.h"
#include "base/testing/results.h"
#include "engine/testing/rig.h"
#include "games/demo/gt7_demo.h"
#include "latency.h"
#include "overlay/testing/peer.h"
#include "source/udp_socket.h"

namespace corvane::application {
namespace {

using namespace std::chrono_literals;
using corvane::testing::must;

constexpr int laps_for_over_an_hour = 100;

// The packet of a live frame; nothing for another message or a frame that tells of a source
// without packets.
std::optional<double> live_packet_id(const std::string& message) {
  if (!message.starts_with(R"({"t":"frame")")) {
    return std::nullopt;
  }
  const auto event = json::parse(message);
  if (!event || (*event)["d"]["cap"].as_int64().value_or(0) == 0) {
    return std::nullopt;
  }
  return (*event)["d"]["v"][slot::session_packet_id].as_double();
}

// Waits for the page's first frame; false when none came. While no page was connected, the frame
// emitter paced the windows, and it may still be holding the newest frame for them for up to a
// quarter of a second: a page meets that once, as it opens, and never in a race.
bool page_gets_frames(overlay::testing::Page& page) {
  while (const auto message = page.receive()) {
    if (message->starts_with(R"({"t":"frame")")) {
      return true;
    }
  }
  return false;
}

// Goal: a median within 1 ms, from the console's datagram through the engine, the frame emitter
// and the overlay server to a page's socket on this computer. The sender's system call is
// included.
void overlay_datagram_to_page(benchmark::State& state) {
  Options options;
  const uint16_t receive_port = engine::testing::free_port();
  options.engine.gt7_receive_port = receive_port;
  const uint16_t heartbeat_port = engine::testing::free_port();
  options.engine.gt7_send_port = heartbeat_port;
  testing::RunningApp app(std::move(options));
  testing::TestPage window(app);
  const uint16_t port = overlay::testing::free_port();
  must(window.request("overlay_start", fmt::format(R"({{"port":{}}})", port)));
  auto page = overlay::testing::Page::open(port, fmt::format("http://localhost:{}", port));
  const source::UdpSocket console = must(source::UdpSocket::open(heartbeat_port));
  must(window.request("engine_command",
                      R"({"cmd":{"type":"connectLive","ip":"127.0.0.1","mode":"AUTO"}})"));
  if (!bench::heard_heartbeat(console)) {
    state.SkipWithError("the engine sent no heartbeat");
    return;
  }
  if (!page_gets_frames(*page)) {
    state.SkipWithError("the page got no frame");
    return;
  }
  games::Gt7Demo demo(protocol::PacketVariant::c, laps_for_over_an_hour);
  double packet_id = 0;
  bench::Deliveries deliveries;
  bench::ConsolePace pace;
  for (auto _ : state) {
    const protocol::PacketBytes datagram = demo.next_datagram();
    ++packet_id;
    const Instant sent_at = SteadyClock::now();
    must(console.send(datagram.bytes(), {source::loopback_address, receive_port}));
    // Frames of packets before this one are skipped: they are late, and were counted as lost.
    std::optional<double> received;
    while (const auto message = page->receive()) {
      received = live_packet_id(*message);
      if ((received && *received >= packet_id) ||
          SteadyClock::now() - sent_at > bench::frame_limit) {
        break;
      }
    }
    const auto delay = SteadyClock::now() - sent_at;
    if (received == packet_id && delay <= bench::frame_limit) {
      deliveries.arrived(delay);
    } else {
      deliveries.lost();
    }
    pace.wait();
  }
  deliveries.report(state, "the page");
}
// A quarter of a minute of the game.
BENCHMARK(overlay_datagram_to_page)->Iterations(900);

constexpr size_t reading_pages = 50;

// Goal: every one of 50 pages holds the demo's 60 frames a second while a 51st has stopped
// reading. Each second of the run is one iteration; the figures are the slowest page's and the
// median page's frames in the slowest second.
void overlay_fifty_pages(benchmark::State& state) {
  testing::RunningApp app;
  testing::TestPage window(app);
  const uint16_t port = overlay::testing::free_port();
  must(window.request("overlay_start", fmt::format(R"({{"port":{}}})", port)));
  const std::string origin = fmt::format("http://localhost:{}", port);
  auto stalled = overlay::testing::Page::open(port, origin);
  stalled->shrink_receive_buffer();

  std::vector<std::atomic<int64_t>> frames(reading_pages);
  std::atomic<bool> stop = false;
  std::vector<std::jthread> readers;
  for (size_t i = 0; i < reading_pages; ++i) {
    readers.emplace_back([&, i, page = overlay::testing::Page::open(port, origin)] {
      while (!stop) {
        const auto message = page->receive();
        if (message && message->starts_with(R"({"t":"frame")")) {
          ++frames[i];
        }
      }
    });
  }
  must(window.request("engine_command", R"({"cmd":{"type":"startDemo"}})"));
  std::this_thread::sleep_for(1s);

  double slowest = std::numeric_limits<double>::infinity();
  double median = slowest;
  for (auto _ : state) {
    std::vector<int64_t> before;
    for (const auto& count : frames) {
      before.push_back(count);
    }
    const Instant start = SteadyClock::now();
    std::this_thread::sleep_for(1s);
    const double seconds = elapsed_ms(start) / 1000;
    std::vector<double> rates;
    for (size_t i = 0; i < reading_pages; ++i) {
      rates.push_back(static_cast<double>(frames[i] - before[i]) / seconds);
    }
    std::ranges::sort(rates);
    if (rates.front() < slowest) {
      slowest = rates.front();
      median = rates[rates.size() / 2];
    }
  }
  stop = true;
  state.counters["slowest_page_fps"] = slowest;
  state.counters["median_page_fps"] = median;
}
BENCHMARK(overlay_fifty_pages)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: two allocations for each broadcast, however many pages it reaches: the caller serialises
// the event once, and the server makes one shared copy of that text (an object and its buffer).
void overlay_broadcast_to_fifty_pages(benchmark::State& state) {
  const auto server = overlay::OverlayServer::create({}, {});
  std::vector<std::shared_ptr<overlay::PageMailbox>> clients;
  for (size_t i = 0; i < reading_pages; ++i) {
    clients.push_back(std::make_shared<overlay::PageMailbox>());
    server->add_client(clients.back());
  }
  const std::string frame = R"({"t":"frame","d":[)" + std::string(4900, '1') + "]}";
  const uint64_t allocations_before = bench::allocations();
  for (auto _ : state) {
    server->broadcast(frame, true);
  }
  state.counters["allocations_per_broadcast"] =
      static_cast<double>(bench::allocations() - allocations_before) /
      static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(server->client_count());
}
BENCHMARK(overlay_broadcast_to_fifty_pages);

}  // namespace
}  // namespace corvane::application
