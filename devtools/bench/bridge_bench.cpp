#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/testing/traces.h"
#include "base/file.h"
#include "bridge/dispatch.h"
#include "engine/testing/rig.h"
#include "overlay/testing/peer.h"
#include "seeded_store.h"
#include "storage/store.h"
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
void request(benchmark::State& state, const Path& data_dir, std::string_view method,
             std::string_view params_text) {
  const json::Value params = testing::must(json::parse(params_text));
  size_t reply_bytes = 0;
  for (auto _ : state) {
    reply_bytes = testing::must(dispatch(method, params, data_dir, {}).value()).text.size();
  }
  state.counters["reply_bytes"] = static_cast<double>(reply_bytes);
}

void request(benchmark::State& state, std::string_view method, std::string_view params_text) {
  const TwoLaps laps;
  request(state, laps.data_dir(), method, params_text);
}

// As the program meets it: beside the connection that the engine's storage thread holds for its
// whole life. Alone, each request's close would fold the write-ahead log into the store and delete
// it, and the next opening would make it and its shared memory again.
void request_on_kept_store(benchmark::State& state, const Path& data_dir, std::string_view method,
                           std::string_view params_text) {
  const storage::Store storage_thread = testing::must(storage::open_in_data_dir(data_dir));
  request(state, data_dir, method, params_text);
}

// A request that reads the whole history, at 1,000, 100,000 and 1,000,000 laps, asked in-process
// and, where `through_socket`, through the bridge's socket as well. "MIDDLE" in its parameters
// stands for half the sessions. Goals, at every size and both ways: list_sessions within 6 µs for
// each session past the first, and 30 ms at 5,000 sessions; session_catalog within 3 ms; a page
// of query_sessions within 20 ms, whatever it asks; storage_info within 2 ms.
struct HistoryRequest {
  std::string_view name;
  std::string_view method;
  std::string_view params;
  bool through_socket = false;
  // Also measured with one session: what every listing costs however long the history, opening
  // the store, which reads its schema, and preparing the queries.
  bool with_one_session = false;
};

// The shares below are of the sessions of the history seeded ("driver_history.h"), about the same
// at every size.
constexpr auto history_requests = std::to_array<HistoryRequest>({
    {"list_sessions", "list_sessions", "{}", true, true},
    // What the Sessions page asks at every saved notice. The store of 1,000 laps keeps them whole,
    // so a cost that grows with the laps' size shows there.
    {"storage_info", "storage_info", "{}", true},
    // 250 combinations of game, car and track at 10,000 laps, 730 at 100,000.
    {"session_catalog", "session_catalog", "{}", true},
    // Every session matches; the page's own request without a filter.
    {"query_sessions_newest", "query_sessions",
     R"({"filters": {"search": "", "origin": "all", "favoritesOnly": false},
         "limit": 50, "sort": "newest"})",
     true},
    // About 7 % match: Monza, in five games.
    {"query_sessions_search", "query_sessions", R"({"filters": {"search": "monza"}})", true},
    // About 94 %, the page in the middle of them: the first letter of a search, which the page
    // sends as it is typed.
    {"query_sessions_search_middle", "query_sessions",
     R"({"filters": {"search": "a"}, "offset": MIDDLE})"},
    // About 56 %, the page in the middle of them.
    {"query_sessions_game", "query_sessions",
     R"({"filters": {"gameId": "gt7"}, "offset": MIDDLE})"},
    // About 1 %, none at 1,000 laps; without the game that the page would also send.
    {"query_sessions_car", "query_sessions",
     R"({"filters": {"carKey": "acc:car:porsche 992 gt3 r"}})"},
    // About 4 %: Suzuka in F1.
    {"query_sessions_track", "query_sessions", R"({"filters": {"trackKey": "f1:track:13"}})"},
    // About 6 %: June to August 2024, in the middle of the four years.
    {"query_sessions_dates", "query_sessions",
     R"({"filters": {"fromMs": 1717200000000, "toMs": 1725148799999}})"},
    // About 12 %, oldest first.
    {"query_sessions_races_oldest", "query_sessions",
     R"({"filters": {"sessionType": "race"}, "sort": "oldest"})"},
    // Every filter on the context at once, which only the measured session matches.
    {"query_sessions_car_and_track", "query_sessions",
     R"({"filters": {"gameId": "acc", "carKey": "acc:car:ferrari 296",
         "trackKey": "acc:track:monza", "sessionType": "unknown"}})"},
    // About 93 %, the page in the middle of them: a start from 0 matches every session.
    {"query_sessions_own_oldest", "query_sessions",
     R"({"filters": {"origin": "own", "fromMs": 0}, "sort": "oldest", "offset": MIDDLE})"},
    // About 0.4 %, none at 1,000 laps.
    {"query_sessions_favorites", "query_sessions",
     R"({"filters": {"favoritesOnly": true, "origin": "imported"}})"},
});

std::string with_middle(std::string_view params_text, int sessions) {
  std::string text(params_text);
  if (const size_t offset = text.find("MIDDLE"); offset != std::string::npos) {
    text.replace(offset, 6, std::to_string(sessions / 2));
  }
  return text;
}

void on_history(benchmark::State& state, const HistoryRequest& asked) {
  const auto sessions = static_cast<int>(state.range(0));
  request_on_kept_store(state, bench::SeededStore::of(sessions).data_dir(), asked.method,
                        with_middle(asked.params, sessions));
}

// The development bridge, the program without its window, on a data folder: its page's socket
// takes requests as the window's page sends them, through the same dispatch, threads and store
// connections. It is the corvane-devtools beside this program.
class RunningBridge {
 public:
  explicit RunningBridge(const Path& data_dir) {
    const Path program = fs::read_symlink("/proc/self/exe").parent_path() / "corvane-devtools";
    std::vector<std::string> words{
        program.string(),
        "bridge",
        "--port",
        "0",
        "--gt7-ports",
        fmt::format("{},{}", engine::testing::free_port(), engine::testing::free_port()),
        "--data-dir",
        data_dir.string()};
    std::vector<char*> arguments;
    for (std::string& word : words) {
      arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const bool started =
        posix_spawn(&process_, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (!started) {
      process_ = 0;
      close(output[0]);
      return;
    }
    // "listening on http://127.0.0.1:PORT" once it takes sockets.
    FILE* const lines = fdopen(output[0], "r");
    char line[256];
    while (std::fgets(line, sizeof line, lines)) {
      if (std::sscanf(line, "listening on http://127.0.0.1:%hu", &port_) == 1) {
        break;
      }
    }
    std::fclose(lines);
  }
  RunningBridge(const RunningBridge&) = delete;
  RunningBridge& operator=(const RunningBridge&) = delete;
  ~RunningBridge() {
    if (process_ > 0) {
      kill(process_, SIGTERM);
      waitpid(process_, nullptr, 0);
    }
  }

  // 0 when it did not start.
  uint16_t port() const { return port_; }

 private:
  pid_t process_ = 0;
  uint16_t port_ = 0;
};

// A request's round trip through the bridge's socket, from the page's message to the whole reply
// read; the events that the engine sends meanwhile are passed over, as the page reads them too.
void through_socket(benchmark::State& state, const HistoryRequest& asked) {
  const auto sessions = static_cast<int>(state.range(0));
  const std::string_view method = asked.method;
  const std::string params_text = with_middle(asked.params, sessions);
  const RunningBridge bridge(bench::SeededStore::of(sessions).data_dir());
  if (bridge.port() == 0) {
    state.SkipWithError("the bridge did not start; build corvane-devtools");
    return;
  }
  const std::string origin = fmt::format("http://127.0.0.1:{}", bridge.port());
  const auto page = overlay::testing::Page::open(bridge.port(), origin, {}, "/");
  if (!page) {
    state.SkipWithError("the bridge's socket refused the page");
    return;
  }
  int id = 0;
  size_t reply_bytes = 0;
  for (auto _ : state) {
    ++id;
    page->send(fmt::format(R"({{"id":{},"method":"{}","params":{}}})", id, method, params_text));
    const std::string reply_start = fmt::format(R"({{"id":{},"ok":)", id);
    std::optional<std::string> message;
    while ((message = page->receive()) && !message->starts_with(reply_start)) {
    }
    if (!message || !message->starts_with(reply_start + "true")) {
      const std::string failure = message ? message->substr(0, 200) : "no reply";
      state.SkipWithError(failure.c_str());
      return;
    }
    reply_bytes = message->size();
  }
  state.counters["reply_bytes"] = static_cast<double>(reply_bytes);
}

// Each request in-process, then those asked through the socket. Goals the same both ways.
const bool history_registered = [] {
  for (const HistoryRequest& asked : history_requests) {
    auto* const benchmark = benchmark::RegisterBenchmark(
        fmt::format("on_history/{}", asked.name).c_str(), on_history, asked);
    if (asked.with_one_session) {
      benchmark->Arg(1);
    }
    benchmark->Apply(bench::at_every_history_size);
  }
  for (const HistoryRequest& asked : history_requests) {
    if (asked.through_socket) {
      benchmark::RegisterBenchmark(fmt::format("through_socket/{}", asked.name).c_str(),
                                   through_socket, asked)
          ->Apply(bench::at_every_history_size);
    }
  }
  return true;
}();

// Goal: within 100 ms, the stored analyses of a six-hour race checked against the laps' traces.
void bridge_lap_analyses_six_hours(benchmark::State& state) {
  request_on_kept_store(state, bench::six_hour_data_dir(), "lap_analyses",
                        fmt::format(R"({{"sessionId": "{}"}})", bench::six_hour_session));
}
BENCHMARK(bridge_lap_analyses_six_hours)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly();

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
