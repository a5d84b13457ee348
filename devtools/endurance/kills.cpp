#include <map>
#include <random>
#include <set>

#include "appdata/layout.h"
#include "commands.h"
#include "data_folder_check.h"
#include "engine/storage/journal.h"
#include "live_program.h"
#include "storage/sqlite/connection.h"
#include "work_folder.h"

// The program killed again and again while it stores laps. After each kill every lap that it
// reported saved must be in the store, every lap write that it had put in its journal must be in
// the store or still in the journal, and every file it writes must open cleanly; after a last
// start the journal must be applied and gone.
//
// Each life drives until one to three laps have begun to be stored, then on for up to fifteen
// race seconds, and is killed. Every other life records, and every fifth holds the store locked
// from outside until a lap waits in the journal.
namespace corvane::endurance {
namespace {

namespace sqlite = storage::sqlite;

constexpr uint64_t packets_per_race_second = 60;
constexpr uint64_t seconds_between_saves = 10;
constexpr int max_laps_before_kill = 3;
constexpr uint64_t max_packets_after = 15 * packets_per_race_second;
constexpr int locked_life_every = 5;
constexpr int recording_life_every = 2;
constexpr auto journal_patience = std::chrono::seconds(60);

// What the program has promised, over all its lives.
struct Ledger {
  // Lap ids reported saved.
  std::set<std::string> saved;
  // Lap ids found in a journal after a kill.
  std::set<std::string> journaled;
};

struct Life {
  int number = 0;
  bool records = false;
  bool locks_store = false;
  // Still at the kill.
  bool keeps_lock = false;
  int laps_before_kill = 0;
  uint64_t packets_after = 0;
};

Life plan_life(int number, std::mt19937_64& random) {
  Life life{.number = number,
            .records = number % recording_life_every == 0,
            .locks_store = number % locked_life_every == 0};
  life.laps_before_kill = std::uniform_int_distribution(1, max_laps_before_kill)(random);
  life.packets_after = std::uniform_int_distribution<uint64_t>(0, max_packets_after)(random);
  life.keeps_lock = std::bernoulli_distribution()(random);
  return life;
}

Result<sqlite::Connection> lock_store(const Path& data_dir) {
  auto store =
      TRY(sqlite::Connection::open(data_dir / appdata::database_file, sqlite::Access::read_write));
  TRY(store.execute_batch("BEGIN IMMEDIATE"));
  return store;
}

Status save_documents(LiveProgram& live, const Life& life, uint64_t packets) {
  const std::string settings =
      fmt::format(R"({{"wizardDone":true,"life":{},"packets":{}}})", life.number, packets);
  json::Value params;
  params.set("json", settings);
  TRY(live.page->request("save_app_settings", params));
  params.set("json",
             fmt::format(R"({{"version":1,"life":{},"packets":{}}})", life.number, packets));
  TRY(live.page->request("save_document", params));
  return {};
}

Result<std::set<std::string>> journaled_laps(const Path& data_dir) {
  std::set<std::string> laps;
  for (const engine::StorageMsg& write :
       TRY(engine::Journal(data_dir / appdata::database_file).load())) {
    if (const auto* lap = std::get_if<engine::storage_msg::Lap>(&write)) {
      laps.insert(lap->lap.lap_id);
    }
  }
  return laps;
}

// Drives until the moment of the kill. A life that locks the store does so once a lap has been
// saved, so that the next lap is the second write to wait, and keeps the lock until a lap is in the
// journal; then it lets go or not, at random, before it drives on to the kill.
Status drive_to_kill(LiveProgram& live, RaceFeed& feed, const Life& life, const Path& data_dir) {
  uint64_t second = 0;
  const auto drive_until = [&](auto done) -> Status {
    while (!done()) {
      TRY(live.feed(feed, packets_per_race_second));
      if (++second % seconds_between_saves == 0) {
        TRY(save_documents(live, life, feed.packets_sent()));
      }
    }
    return {};
  };
  const auto seen = [&](std::string_view state) {
    return static_cast<int>(live.page->lap_notices_seen(state));
  };
  TRY(drive_until([&] {
    return seen("saving") >= life.laps_before_kill && (!life.locks_store || seen("saved") >= 1);
  }));
  std::optional<sqlite::Connection> lock;
  if (life.locks_store) {
    lock = TRY(lock_store(data_dir));
    const Instant give_up = SteadyClock::now() + journal_patience;
    TRY(drive_until([&] {
      return !journaled_laps(data_dir).value_or(std::set<std::string>()).empty() ||
             SteadyClock::now() > give_up;
    }));
    if (!life.keeps_lock) {
      lock.reset();
    }
  }
  TRY(live.feed(feed, life.packets_after));
  if (!live.process.running()) {
    return fail("the program ended before it was killed; see program.log");
  }
  live.process.kill_now();
  return {};
}

// Prints every broken promise and damaged file; false when there is any.
bool judge(const Path& data_dir, const Ledger& ledger, const std::set<std::string>& journal,
           bool final) {
  std::vector<std::string> problems = damaged_files(data_dir);
  std::set<std::string> stored;
  if (const auto laps = read_stored_laps(data_dir); !laps) {
    problems.push_back(fmt::format("the stored laps do not read: {}", laps.error()));
  } else {
    for (const StoredLapRow& lap : *laps) {
      if (!stored.insert(lap.lap_id).second) {
        problems.push_back(fmt::format("lap {} is stored twice", lap.lap_id));
      }
    }
  }
  for (const std::string& lap : ledger.saved) {
    if (!stored.contains(lap)) {
      problems.push_back(fmt::format("lap {} was reported saved and is not stored", lap));
    }
  }
  for (const std::string& lap : ledger.journaled) {
    if (!stored.contains(lap) && (final || !journal.contains(lap))) {
      problems.push_back(fmt::format("lap {} was in the journal and is not stored", lap));
    }
  }
  if (final && path_exists(data_dir / appdata::journal_file)) {
    problems.push_back("the journal is still there");
  }
  for (const std::string& problem : problems) {
    fmt::print("  {}\n", problem);
  }
  return problems.empty();
}

Status await_empty_journal(const Path& data_dir) {
  const Instant give_up = SteadyClock::now() + journal_patience;
  while (path_exists(data_dir / appdata::journal_file)) {
    if (SteadyClock::now() > give_up) {
      return fail("the journal was not applied within {} s", journal_patience.count());
    }
    std::this_thread::sleep_for(Milliseconds(50));
  }
  return {};
}

}  // namespace

Status run_kills(const Arguments& arguments) {
  const int count = TRY(arguments.number<int>("--count", 100));
  const auto seed =
      TRY(arguments.number<uint64_t>("--seed", static_cast<uint64_t>(std::random_device()())));
  const Path work = TRY(make_work_folder(arguments.option("--work"), "kills"));
  fmt::print("{} kills, seed {}; the program's data and log are in {}\n", count, seed,
             work.string());
  std::mt19937_64 random(seed);

  auto [feed, options] = TRY(LiveProgram::prepare(work, arguments.option("--devtools")));
  Ledger ledger;
  bool sound = true;
  for (int number = 1; number <= count; ++number) {
    const Life life = plan_life(number, random);
    LiveProgram live = TRY(LiveProgram::start(options, feed));
    if (life.records) {
      TRY(live.engine_command("startRecording"));
    }
    TRY(drive_to_kill(live, feed, life, options.data_dir));
    size_t saved = 0;
    for (const LapNotice& notice : live.page->take_lap_notices()) {
      if (notice.state == "saved") {
        ledger.saved.insert(notice.lap_id);
        ++saved;
      }
    }
    const auto journal = journaled_laps(options.data_dir).value_or(std::set<std::string>());
    ledger.journaled.insert(journal.begin(), journal.end());
    fmt::print(
        "life {:3}: {} lap(s) began to be stored, {} reported saved, {} in the journal; "
        "killed {} packets on{}{}\n",
        number, live.page->lap_notices_seen("saving"), saved, journal.size(), life.packets_after,
        life.records ? ", recording" : "",
        life.locks_store ? (life.keeps_lock ? ", the store locked from outside"
                                            : ", the store locked from outside a while")
                         : "");
    std::fflush(stdout);
    sound = judge(options.data_dir, ledger, journal, false) && sound;
  }

  fmt::print("a last start, to apply the journal\n");
  {
    LiveProgram live = TRY(LiveProgram::start(options, feed));
    TRY(await_empty_journal(options.data_dir));
    live.page.reset();
    TRY(live.process.stop());
  }
  sound = judge(options.data_dir, ledger, {}, true) && sound;
  fmt::print("{} laps reported saved, {} written to a journal\n", ledger.saved.size(),
             ledger.journaled.size());
  if (!sound) {
    return fail("the kills broke a promise or damaged a file");
  }
  fmt::print("the kills passed\n");
  return {};
}

}  // namespace corvane::endurance
