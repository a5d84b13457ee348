#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/testing/game_data.h"
#include "base/testing/temp_folder.h"
#include "games/capture.h"
#include "games/demo/gt7_demo.h"
#include "session/testing/gt7_rig.h"
#include "track/pack/registry.h"

namespace corvane::session {
namespace {

// Goal: from the datagram through the step, within 6 times the cipher alone
// on a datagram of variant C (gt7_datagram_to_frame_floor/3), however late the lap.
void session_step_on_lap(benchmark::State& state) {
  constexpr size_t datagrams_within_a_lap = 50 * 60;
  const auto lap = static_cast<int>(state.range(0));
  games::Gt7Demo demo(protocol::PacketVariant::c, lap);
  testing::Gt7Rig at_the_line;
  while (std::ssize(at_the_line.session.laps) < lap - 1) {
    at_the_line.receive(demo.next_datagram().bytes());
  }
  std::vector<protocol::PacketBytes> datagrams(datagrams_within_a_lap);
  std::ranges::generate(datagrams, [&] { return demo.next_datagram(); });

  testing::Gt7Rig rig;
  while (state.KeepRunningBatch(datagrams_within_a_lap)) {
    state.PauseTiming();
    rig = at_the_line;
    state.ResumeTiming();
    for (const protocol::PacketBytes& datagram : datagrams) {
      benchmark::DoNotOptimize(rig.receive(datagram.bytes()));
    }
  }
}
BENCHMARK(session_step_on_lap)->Arg(2)->Arg(200);

// Goal: 8 ms for the step that ends the first lap of Spa, learns the track and writes its file.
void session_lap_end(benchmark::State& state) {
  const auto capture =
      games::read_capture(corvane::testing::game_data("captures/gt7-c-spa-3laps-derived.udp.gz"));
  if (!capture) {
    state.SkipWithError(capture.error().c_str());
    return;
  }
  constexpr size_t line_crossing = 7136;
  const corvane::testing::TempFolder folder;
  testing::Gt7Rig before_the_line(track::attach_pack_to_library(
      track::load_library(folder.path()), track::load_game_pack("gt7", std::nullopt)));
  for (size_t i = 0; i < line_crossing; ++i) {
    before_the_line.receive(capture->at(i).bytes);
  }

  testing::Gt7Rig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig = before_the_line;
    state.ResumeTiming();
    rig.receive(capture->at(line_crossing).bytes);
  }
  if (!rig.session.current_track) {
    state.SkipWithError("the lap taught no track");
  }
}
BENCHMARK(session_lap_end)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane::session
