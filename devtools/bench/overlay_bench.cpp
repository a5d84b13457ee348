#include <algorithm>
#include <thread>

#include <benchmark/benchmark.h>

#include "application/testing/running_app.h"
#include "base/testing/results.h"
#include "engine/testing/rig.h"
#include "games/demo/gt7_demo.h"
#include "overlay/testing/peer.h"
#include "source/udp_socket.h"

namespace corvane::application {
namespace {

using namespace std::chrono_literals;
using corvane::testing::must;

constexpr int laps_for_over_an_hour = 100;

// A live frame, not one that tells of a source without packets.
bool is_live_frame(const std::string& message) {
  if (!message.starts_with(R"({"t":"frame")")) {
    return false;
  }
  const auto event = json::parse(message);
  return event && (*event)["d"]["cap"].as_int64().value_or(0) > 0;
}

// Goal: a median within 1 ms, from the console's datagram through the engine, the frame emitter
// and the overlay server to a page's socket on this computer. The sender's system call is
// included.
void overlay_datagram_to_page(benchmark::State& state) {
  Options options;
  const uint16_t receive_port = engine::testing::free_port();
  options.engine.gt7_receive_port = receive_port;
  options.engine.gt7_send_port = engine::testing::free_port();
  testing::RunningApp app(std::move(options));
  testing::TestPage window(app);
  const uint16_t port = overlay::testing::free_port();
  must(window.request("overlay_start", fmt::format(R"({{"port":{}}})", port)));
  auto page = overlay::testing::Page::open(port, fmt::format("http://localhost:{}", port));
  must(window.request("engine_command",
                      R"({"cmd":{"type":"connectLive","ip":"127.0.0.1","mode":"AUTO"}})"));

  // The engine opens its socket on its own thread.
  std::this_thread::sleep_for(300ms);
  const source::UdpSocket console = must(source::UdpSocket::open(0));
  games::Gt7Demo demo(protocol::PacketVariant::c, laps_for_over_an_hour);
  std::vector<double> delays_ms;
  for (auto _ : state) {
    const protocol::PacketBytes datagram = demo.next_datagram();
    const Instant sent_at = SteadyClock::now();
    must(console.send(datagram.bytes(), {source::loopback_address, receive_port}));
    while (const auto message = page->receive()) {
      if (is_live_frame(*message)) {
        delays_ms.push_back(elapsed_ms(sent_at));
        break;
      }
    }
    std::this_thread::sleep_for(200us);
  }
  std::ranges::sort(delays_ms);
  state.counters["median_ms"] = delays_ms.empty() ? -1.0 : delays_ms.at(delays_ms.size() / 2);
}
BENCHMARK(overlay_datagram_to_page)->Iterations(2000);

}  // namespace
}  // namespace corvane::application
