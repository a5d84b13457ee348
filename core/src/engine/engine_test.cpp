/*
 * Runs the engine as the program does, on a real thread, and checks how it starts, reports and
 * shuts down. Most checks rest on commands being handled in the order sent, so a query that is
 * answered proves that the earlier commands are done. The death test limits the address space of a
 * child process to make each thread's start fail in turn. The last test sends packets over a local
 * socket and reads the results from disk once the engine has gone.
 */
#include "engine/engine.h"

#include <cstdio>
#include <cstdlib>

#include <gmock/gmock.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "base/testing/results.h"
#include "engine/testing/rig.h"
#include "recorder/reader.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

// The engine on its own thread and the real clock.
namespace corvane::engine {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;

// Returns when every command sent before has been handled.
Status ask_for_blocker(const EngineHandle& engine) {
  auto [reply_to, answers] = make_channel<Status>();
  engine.commands().send(QueryUpdateBlocker{std::move(reply_to)});
  return answers.receive().value();
}

TEST(Engine, BeginsWithItsWholeStateAndNeedsNoDataFolder) {
  const auto events = std::make_shared<testing::EventLog>();
  EngineHandle engine = spawn_engine_thread({}, events);
  // Shutdown goes first, so the snapshot request behind it is not handled and the list below shows
  // the opening state once, not twice.
  engine.commands().send(Shutdown{});
  engine.commands().send(RequestSnapshot{});
  engine.shutdown();

  EXPECT_THAT(events->types(), ElementsAre("frame", "status", "session", "tracks", "meta", "meta",
                                           "frame", "standings"));
  EXPECT_EQ(events->latest().status.message_key, "conn.msg.idle");
  const auto send = [&](Command command) { engine.commands().send(std::move(command)); };
  // With the engine gone the command finds no receiver, so the deletion does not run and the
  // fallback error comes back.
  EXPECT_EQ(error_of(reset_data(send, [] { return Status(); })), "the engine has stopped");
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Some compilers announce a sanitizer with macros and others through __has_feature, so both are
// asked.
constexpr bool address_space_is_reserved = true;
#elif defined(__has_feature)
constexpr bool address_space_is_reserved =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool address_space_is_reserved = false;
#endif

// Leaves this process the address space for `threads` more threads and a little memory, so that
// the one after them is refused. Threads get large stacks, which makes the margin wide.
void leave_room_for(size_t threads) {
  constexpr size_t stack_bytes = size_t{64} << 20;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_bytes);
  // Becomes the default for threads created later without attributes of their own, which is how
  // the engine's threads get the large stack.
  pthread_setattr_default_np(&attributes);
  // One arena: a thread's own would claim more address space than the margin.
  mallopt(M_ARENA_MAX, 1);
  size_t pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  ASSERT_NE(statm, nullptr);
  // The first number in statm is the whole address space in pages, the same quantity that
  // RLIMIT_AS bounds.
  ASSERT_EQ(std::fscanf(statm, "%zu", &pages), 1);
  std::fclose(statm);
  const size_t page_bytes = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  rlimit limit{};
  ::getrlimit(RLIMIT_AS, &limit);
  // With one thread to allow, the limit is current use plus 64 MiB and a page for that thread and
  // 32 MiB to spare. The next stack of 64 MiB no longer fits, while small allocations still do.
  limit.rlim_cur = pages * page_bytes + threads * (stack_bytes + page_bytes) + stack_bytes / 2;
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
}

TEST(EngineDeathTest, AThreadThatCannotStartStopsTheProgramWithItsName) {
  if (address_space_is_reserved) {
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit leaves";
  }
  // This style runs the test binary anew for each child, so the child does not inherit a state
  // forked amid other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The number is how many threads may start, so the list also fixes their order: engine,
  // recorder, journal, storage.
  const std::pair<size_t, const char*> cases[] = {
      {0, "^spawn engine thread: "},
      {1, "^spawn recorder thread: "},
      {2, "^spawn journal thread: "},
      {3, "^spawn storage thread: "},
  };
  for (const auto& [threads, refusal] : cases) {
    // The message is copied out of the inner scope, so the folder is removed before the process
    // ends. _Exit then skips the exit handlers, and code 0, meaning that no thread was refused,
    // fails the test.
    EXPECT_EXIT(
        {
          std::string stopped_with;
          {
            const corvane::testing::TempFolder folder;
            leave_room_for(threads);
            try {
              // The data folder is needed here, since without one nothing is stored or recorded.
              spawn_engine_thread({.data_dir = folder.path()},
                                  std::make_shared<testing::EventLog>());
            } catch (const std::exception& error) {
              stopped_with = error.what();
            }
          }
          std::fputs(stopped_with.c_str(), stderr);
          std::_Exit(stopped_with.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(1), refusal)
        << threads;
  }
}

TEST(Engine, ResendsItsWholeStateWhenAsked) {
  testing::Rig rig;
  // Drops the events of the start, so that only the answer to the request is compared.
  rig.events.clear();
  rig.command(RequestSnapshot{});
  EXPECT_THAT(rig.events.types(), ElementsAre("frame", "status", "session", "tracks", "meta",
                                              "meta", "frame", "standings"));
}

TEST(Engine, ShutdownCompletesTheRecordingAndTheStoredSession) {
  const corvane::testing::TempFolder folder;
  const auto events = std::make_shared<testing::EventLog>();
  const uint16_t port = testing::free_port();
  EngineHandle engine = spawn_engine_thread({.data_dir = folder.path(),
                                             .gt7_receive_port = port,
                                             .gt7_send_port = testing::free_port(),
                                             .auto_record = true},
                                            events);
  engine.commands().send(ConnectLive{.ip = "127.0.0.1"});
  // Waits until the connection has been handled, so that the first packet finds the port open, and
  // checks that nothing blocks an update yet.
  must(ask_for_blocker(engine));
  games::Gt7Demo console(protocol::PacketVariant::c);
  // Sends packets until the engine reports a blocker, with 1000 as the limit so that a failure
  // cannot loop forever.
  for (int sent = 0; sent < 1000 && ask_for_blocker(engine); ++sent) {
    testing::send_as_console(console.next_packet(), port);
  }
  // Neither a stop nor a disconnect was sent, so closing the recording and the session is left to
  // shutdown alone.
  engine.shutdown();

  storage::Store store = must(storage::open_in_data_dir(folder.path()));
  const storage::StoredSession session = corvane::testing::listed_sessions(store).at(0);
  EXPECT_EQ(session.status, "closed");
  EXPECT_FALSE(must(recorder::read_recording(session.recording_path.value())).records.empty());
}

}  // namespace
}  // namespace corvane::engine
