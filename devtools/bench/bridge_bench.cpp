#include <benchmark/benchmark.h>

#include "analysis/testing/traces.h"
#include "bridge/dispatch.h"
#include "storage/testing/store_fixture.h"

namespace corvane::bridge {
namespace {

// A data folder with the session "s" of two laps, each two minutes long with every channel.
class TwoLaps : public testing::StoreTest {
 public:
  TwoLaps() {
    add_session("s");
    add_analysed_lap("s", 1, analysis::testing::two_minute_lap(300));
    add_analysed_lap("s", 2, analysis::testing::two_minute_lap(320));
  }

  const Path& data_dir() const { return folder.path(); }

 private:
  void TestBody() override {}
};

// From opening the store to the text of the reply.
void request(benchmark::State& state, std::string_view method, std::string_view params_text) {
  const TwoLaps laps;
  const json::Value params = testing::must(json::parse(params_text));
  size_t reply_bytes = 0;
  for (auto _ : state) {
    reply_bytes = testing::must(dispatch(method, params, laps.data_dir(), {}).value()).text.size();
  }
  state.counters["reply_bytes"] = static_cast<double>(reply_bytes);
}

// Goal: within 25 ms.
void bridge_lap_trace(benchmark::State& state) {
  request(state, "lap_trace", R"({"sessionId": "s", "lap": 1})");
}
BENCHMARK(bridge_lap_trace)->Unit(benchmark::kMillisecond);

// Goal: within 30 ms.
void bridge_compare_laps(benchmark::State& state) {
  request(
      state, "compare_laps",
      R"({"a": {"sessionId": "s", "lapId": "lap1"}, "b": {"sessionId": "s", "lapId": "lap2"}})");
}
BENCHMARK(bridge_compare_laps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane::bridge
