#include <algorithm>
#include <atomic>
#include <ctime>
#include <optional>
#include <thread>

#include <benchmark/benchmark.h>

#include "base/testing/results.h"
#include "base/thread.h"
#include "engine/engine.h"
#include "engine/testing/rig.h"
#include "latency.h"
#include "recorder/reader.h"
#include "recorder/sample_codec.h"
#include "recorder/writer.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using corvane::testing::must;
using corvane::testing::TempFolder;

constexpr uint32_t ticks_per_minute = 3600;
constexpr int laps_for_over_an_hour = 100;

// When the frame of each packet of live telemetry arrived.
struct Arrival {
  int64_t packet_id = 0;
  Instant at;
};

class FrameTimer : public testing::EventLog {
 public:
  explicit FrameTimer(Sender<Arrival> arrivals) : arrivals_(std::move(arrivals)) {}

  void frame(const TelemetryFrame& frame) override {
    const Instant now = SteadyClock::now();
    if (frame.cap > 0) {
      arrivals_.send({static_cast<int64_t>(frame.values[slot::session_packet_id]), now});
    }
  }

 private:
  Sender<Arrival> arrivals_;
};

EngineConfig config_in(const TempFolder& folder) {
  return {.data_dir = folder.path(),
          .gt7_receive_port = testing::free_port(),
          .gt7_send_port = testing::free_port(),
          .auto_record = true};
}

std::string record_an_hour_of_gt7(const TempFolder& folder) {
  const Path path = folder / "hour.gt7rec";
  recorder::RecordingWriter writer = must(recorder::RecordingWriter::create(path, {}));
  games::Gt7Demo demo(protocol::PacketVariant::c, laps_for_over_an_hour);
  for (uint32_t tick = 0; tick < 60 * ticks_per_minute; ++tick) {
    const protocol::PacketBytes plain = protocol::write_packet(demo.next_packet());
    must(writer.write_record(tick * 1000 / 60, recorder::last_packet_type, plain.bytes()));
  }
  must(std::move(writer).finish());
  return path;
}

// A thread that waits on a socket as the engine does and notes when each datagram came, and no
// more: what the system alone takes from a datagram sent to a thread that was asleep.
class BareReceiver {
 public:
  explicit BareReceiver(Sender<Instant> arrivals)
      : socket_(must(source::UdpSocket::open(0, source::loopback_address))),
        thread_("bare receiver", [this, arrivals = std::move(arrivals)] {
          while (!stop_) {
            const auto datagrams = socket_.receive(std::chrono::milliseconds(10));
            if (datagrams && !datagrams->empty()) {
              arrivals.send(SteadyClock::now());
            }
          }
        }) {}
  ~BareReceiver() {
    stop_ = true;
    thread_.join();
  }
  BareReceiver(const BareReceiver&) = delete;
  BareReceiver& operator=(const BareReceiver&) = delete;

  source::Endpoint endpoint() const { return {source::loopback_address, socket_.port()}; }

 private:
  const source::UdpSocket socket_;
  std::atomic<bool> stop_ = false;
  Thread thread_;
};

// Goal: a median within 0.2 ms, while storing and recording. The sender's system call is included.
// Half a tick after each, the same datagram goes to a bare receiver, so that `bare_median_ms` tells
// what the machine itself took at the same moments.
void engine_datagram_to_sink(benchmark::State& state) {
  const TempFolder folder;
  const EngineConfig config = config_in(folder);
  auto [sender, arrivals] = make_channel<Arrival>();
  const EngineHandle engine = spawn_engine_thread(config, std::make_shared<FrameTimer>(sender));
  const source::UdpSocket console = must(source::UdpSocket::open(config.gt7_send_port));
  engine.commands().send(ConnectLive{.ip = "127.0.0.1"});
  if (!bench::heard_heartbeat(console)) {
    state.SkipWithError("the engine sent no heartbeat");
    return;
  }
  games::Gt7Demo demo(protocol::PacketVariant::c, laps_for_over_an_hour);
  int64_t packet_id = 0;
  bench::Deliveries deliveries;
  bench::ConsolePace pace;
  auto [bare_sender, bare_arrivals] = make_channel<Instant>();
  const BareReceiver bare(bare_sender);
  bench::Deliveries bare_deliveries;
  for (auto _ : state) {
    const protocol::PacketBytes datagram = demo.next_datagram();
    ++packet_id;
    const Instant sent_at = SteadyClock::now();
    must(console.send(datagram.bytes(), {source::loopback_address, config.gt7_receive_port}));
    // The frame of a packet lost before comes late, if at all, and is not this one's.
    std::optional<Arrival> arrival;
    do {
      arrival = arrivals.receive_for(sent_at + bench::frame_limit - SteadyClock::now());
    } while (arrival && arrival->packet_id < packet_id);
    if (arrival && arrival->packet_id == packet_id) {
      deliveries.arrived(arrival->at - sent_at);
    } else {
      deliveries.lost();
    }
    pace.wait_half();
    const Instant bare_sent_at = SteadyClock::now();
    must(console.send(datagram.bytes(), bare.endpoint()));
    if (const auto bare_arrival = bare_arrivals.receive_for(bench::frame_limit)) {
      bare_deliveries.arrived(*bare_arrival - bare_sent_at);
    }
    pace.wait();
  }
  state.counters["bare_median_ms"] = bare_deliveries.median_ms();
  deliveries.report(state, "the sink");
}
// A quarter of a minute of the game.
BENCHMARK(engine_datagram_to_sink)->Iterations(ticks_per_minute / 4);

// Goal: under 0.5 % of a core.
void engine_waiting(benchmark::State& state, const Command& command) {
  const TempFolder folder;
  const EngineHandle engine =
      spawn_engine_thread(config_in(folder), std::make_shared<testing::EventLog>());
  engine.commands().send(command);
  std::this_thread::sleep_for(500ms);
  for (auto _ : state) {
    constexpr std::chrono::duration<double> watched = 4s;
    const std::clock_t before = std::clock();
    std::this_thread::sleep_for(watched);
    const double busy_s = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    state.counters["percent_of_core"] = 100 * busy_s / watched.count();
  }
}
BENCHMARK_CAPTURE(engine_waiting, idle, Disconnect{})->Iterations(1);
BENCHMARK_CAPTURE(engine_waiting, gt7, ConnectLive{.ip = "127.0.0.1"})->Iterations(1);
BENCHMARK_CAPTURE(engine_waiting, f1, ConnectGame{games::GameId::f1, {}, testing::free_port()})
    ->Iterations(1);
BENCHMARK_CAPTURE(engine_waiting, detecting, DetectGame{testing::free_port(), testing::free_port()})
    ->Iterations(1);

// Goal: within 1.5 s. The recording is read on a thread of its own, so this is wall time.
void engine_load_an_hour(benchmark::State& state) {
  testing::Rig rig;
  const std::string recording = record_an_hour_of_gt7(rig.folder);
  for (auto _ : state) {
    rig.load_replay(recording);
  }
}
BENCHMARK(engine_load_an_hour)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Goal: within 1.5 s. Wall time, as part of a seek is done off this thread.
void engine_seek_back_in_an_hour(benchmark::State& state) {
  testing::Rig rig;
  rig.load_replay(record_an_hour_of_gt7(rig.folder));
  double target_ms = 3'590'000;
  rig.command(ReplaySeek{target_ms});
  for (auto _ : state) {
    target_ms -= 1000;
    rig.command(ReplaySeek{target_ms});
  }
  state.counters["laps"] = static_cast<double>(rig.lap_times().size());
}
BENCHMARK(engine_seek_back_in_an_hour)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// How many minutes of each game a replay can hold, at 60 samples a second.
void recorder_encode_sample(benchmark::State& state) {
  const auto game = static_cast<games::GameId>(state.range(0));
  games::GameDemo demo(game);
  double bytes = 0;
  for (auto _ : state) {
    bytes += static_cast<double>(recorder::encode_sample(demo.next_sample()).size());
  }
  const recorder::ReplayLimits limits;
  const double samples =
      std::min<double>(limits.records, limits.payload_bytes * state.iterations() / bytes);
  state.SetLabel(std::string(json::name_of(game)));
  state.counters["replay_minutes"] = samples / ticks_per_minute;
}
BENCHMARK(recorder_encode_sample)
    ->DenseRange(1, games::all_games.size() - 1)
    ->Iterations(3 * ticks_per_minute);

}  // namespace
}  // namespace corvane::engine
