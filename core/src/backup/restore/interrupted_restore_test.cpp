// A restore that is killed, or that finds the disk full, at any point: the user's files are each
// the old or the new, never cut, and the next start finishes what the restore was still doing or
// says that it must be run again, and clears what it was still writing.

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backup/archive/export.h"
#include "backup/restore/leftovers.h"
#include "backup/restore/restore.h"
#include "backup/restore/unfinished.h"
#include "backup/testing/sample_archive.h"
#include "storage/testing/store_fixture.h"
#include "training/document.h"

namespace corvane::backup {
namespace {

using namespace corvane::testing;

constexpr std::string_view old_settings = R"({"units":"imperial"})";
constexpr std::string_view old_dashboard = R"({"v":"local"})";
constexpr std::string_view new_settings = R"({"units":"metric"})";
constexpr std::string_view new_dashboard = R"({"v":"backed up"})";

std::string recording_bytes() {
  std::string bytes(150'000, '\0');
  uint32_t state = 7;
  for (char& byte : bytes) {
    state = state * 1'103'515'245U + 12'345U;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::string version_bytes() {
  return '"' + std::string(250'000, 'v') + '"';
}

// Every file under `root` whose name a restore gives the files it is still writing.
std::vector<std::string> leftovers_under(const Path& root) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".restore-") || name.starts_with(".pre-restore-")) {
      found.push_back(entry.path().lexically_relative(root).string());
    }
  }
  return found;
}

// The system calls that change a file or a folder, by number (x86-64).
bool changes_files(const user_regs_struct& registers) {
  switch (registers.orig_rax) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_ftruncate:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_mkdir:
    case SYS_mkdirat:
    case SYS_copy_file_range:
    case SYS_sendfile:
      return true;
    case SYS_openat:
      return (registers.rdx & O_CREAT) != 0;
    default:
      return false;
  }
}

bool removes_file(const user_regs_struct& registers) {
  return registers.orig_rax == SYS_unlink || registers.orig_rax == SYS_unlinkat;
}

// What befalls the chosen change: the process is killed before it, or the change fails as on a
// full disk and the process goes on.
enum class Fault { kill, no_space };

struct Traced {
  bool traceable = true;
  size_t changes = 0;
  bool killed = false;
  bool refused = false;
  bool succeeded = false;
};

// Runs `work` in a child that is stopped before each system call. Its `fault_at`-th change of a
// file (counting from 1) is met by `fault`; a removal is never refused. It runs to its end when it
// makes fewer changes.
Traced run_traced(const std::function<bool()>& work, size_t fault_at, Fault fault = Fault::kill) {
  const pid_t child = fork();
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      _exit(2);
    }
    raise(SIGSTOP);
    _exit(work() ? 0 : 1);
  }
  Traced traced;
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFSTOPPED(status) ||
      ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    traced.traceable = false;
    return traced;
  }
  int signal = 0;
  bool entering = true;
  bool refusing = false;
  while (true) {
    ptrace(PTRACE_SYSCALL, child, nullptr, signal);
    signal = 0;
    if (waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status)) {
      traced.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      return traced;
    }
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);
      continue;
    }
    user_regs_struct registers{};
    ptrace(PTRACE_GETREGS, child, nullptr, &registers);
    if (entering && changes_files(registers) && ++traced.changes == fault_at) {
      if (fault == Fault::kill) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        traced.killed = true;
        return traced;
      }
      if (!removes_file(registers)) {
        // No system call has the number -1: the kernel skips it, and its answer is set below.
        registers.orig_rax = static_cast<unsigned long long>(-1);
        ptrace(PTRACE_SETREGS, child, nullptr, &registers);
        refusing = true;
        traced.refused = true;
      }
    } else if (!entering && refusing) {
      registers.rax = static_cast<unsigned long long>(-ENOSPC);
      ptrace(PTRACE_SETREGS, child, nullptr, &registers);
      refusing = false;
    }
    entering = !entering;
  }
}

// Runs `work` in a child whose files cannot grow beyond `limit_bytes`, as on a full disk.
bool run_with_file_limit(const std::function<bool()>& work, rlim_t limit_bytes) {
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limit_bytes, limit_bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(work() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `folder` holds the driver's profile, exported once; every run restores it into a new copy of a
// local folder that has a store, settings and a dashboard of its own.
class InterruptedRestore : public StoreTest {
 protected:
  void SetUp() override {
    // A killed restore leaves its copy of the archived database in the temporary folder.
    if (const char* folder = std::getenv("TMPDIR")) {
      tmpdir_ = folder;
    }
    setenv("TMPDIR", temporary_.path().c_str(), 1);
    add_session("s", 1000);
    add_lap("s", clean_lap(1, 90000));
    add_lap("s", clean_lap(2, 91000));
    add_session("t", 2000);
    put(folder.path(), "recordings/2025/race.gt7rec", recording_bytes());
    run(fmt::format("UPDATE sessions SET recording_path = '{}' WHERE id = 's'",
                    (folder / "recordings/2025/race.gt7rec").string())
            .c_str());
    put(folder.path(), "settings.json", new_settings);
    put(folder.path(), "dashboard.json", new_dashboard);
    put(folder.path(), "versions/17.json", version_bytes());
    put(folder.path(), "versions/17.meta",
        fmt::format(R"({{"id":"17","at":17,"label":"","bytes":{}}})", version_bytes().size()));
    testing::save_goal_on_lap_one(folder.path());
    id_ = must(export_archive(folder.path(), archive_, true)).manifest.id;

    must(storage::open_in_data_dir(local_.path()));
    put(local_.path(), "settings.json", old_settings);
    put(local_.path(), "dashboard.json", old_dashboard);
  }

  void TearDown() override {
    if (tmpdir_) {
      setenv("TMPDIR", tmpdir_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  static void put(const Path& root, const std::string& name, std::string_view content) {
    must(create_folder((root / name).parent_path()));
    must(write_file(root / name, content));
  }

  Path fresh_copy(size_t run) {
    const Path copy = runs_ / std::to_string(run);
    fs::copy(local_.path(), copy, fs::copy_options::recursive);
    return copy;
  }

  std::function<bool()> restore_into(const Path& target) {
    return [this, target] {
      return restore_archive(target, archive_, {.settings = true, .dashboards = true}).has_value();
    };
  }

  // The files that the restore adds where the local folder has none, with their content.
  std::vector<std::pair<Path, std::string>> added_files() const {
    return {
        {Path("recordings/imported") / id_ / "2025/race.gt7rec", recording_bytes()},
        {"versions/17.json", version_bytes()},
    };
  }

  std::vector<std::string> sessions_in(const Path& target) {
    storage::Store store = must(storage::open_in_data_dir(target));
    return must(store.values<std::string>("SELECT id FROM sessions ORDER BY id"));
  }

  // Each file is the local one or the restored one, whole; the store is as before or merged, and
  // merged only once every file it points to is there.
  void expect_whole(const Path& target) {
    const std::vector<std::string> sessions = sessions_in(target);
    const bool merged = !sessions.empty();
    if (merged) {
      EXPECT_THAT(sessions, ::testing::ElementsAre("s", "t"));
    }
    const std::string settings = must(read_file(target / "settings.json"));
    EXPECT_TRUE(settings == old_settings || settings == new_settings) << settings;
    const std::string dashboard = must(read_file(target / "dashboard.json"));
    EXPECT_TRUE(dashboard == old_dashboard || dashboard == new_dashboard) << dashboard;
    for (const auto& [name, content] : added_files()) {
      if (path_exists(target / name)) {
        EXPECT_TRUE(must(read_file(target / name)) == content) << name << " is cut";
      } else {
        EXPECT_FALSE(merged) << "the store points to a missing " << name;
      }
    }
    if (path_exists(target / "training.json")) {
      EXPECT_TRUE(training::load_training(target));
    }
  }

  void expect_unchanged(const Path& target) {
    EXPECT_THAT(sessions_in(target), ::testing::IsEmpty());
    EXPECT_EQ(must(read_file(target / "settings.json")), old_settings);
    EXPECT_EQ(must(read_file(target / "dashboard.json")), old_dashboard);
    for (const auto& [name, content] : added_files()) {
      EXPECT_FALSE(path_exists(target / name)) << name;
    }
    EXPECT_FALSE(path_exists(target / "training.json"));
  }

  void expect_restored(const Path& target) {
    EXPECT_THAT(sessions_in(target), ::testing::ElementsAre("s", "t"));
    EXPECT_EQ(must(read_file(target / "settings.json")), new_settings);
    EXPECT_EQ(must(read_file(target / "dashboard.json")), new_dashboard);
    for (const auto& [name, content] : added_files()) {
      EXPECT_TRUE(path_exists(target / name) && must(read_file(target / name)) == content) << name;
    }
    EXPECT_EQ(must(training::load_training(target)).goals.size(), 1U);
  }

  TempFolder temporary_;
  std::optional<std::string> tmpdir_;
  TempFolder elsewhere_;
  TempFolder local_;
  TempFolder runs_parent_;
  Path runs_ = runs_parent_.path();
  Path archive_ = elsewhere_ / "profile.gt7backup";
  std::string id_;
};

TEST_F(InterruptedRestore, AKillAtAnyChangeLeavesEveryFileWholeAndTheNextStartClearsUp) {
  const Path whole_run = fresh_copy(0);
  const Traced uninterrupted = run_traced(restore_into(whole_run), 0);
  ASSERT_TRUE(uninterrupted.traceable) << "this test needs to trace a child of its own";
  ASSERT_TRUE(uninterrupted.succeeded);
  expect_restored(whole_run);
  ASSERT_GT(uninterrupted.changes, 20U);

  // Every change up to a few hundred, then evenly spread ones.
  const size_t step = std::max<size_t>(1, uninterrupted.changes / 300);
  size_t killed_with_leftovers = 0;
  size_t finished_at_start = 0;
  for (size_t kill_at = 1; kill_at <= uninterrupted.changes; kill_at += step) {
    SCOPED_TRACE(fmt::format("killed before change {} of {}", kill_at, uninterrupted.changes));
    const Path target = fresh_copy(kill_at);
    ASSERT_TRUE(run_traced(restore_into(target), kill_at).killed);
    expect_whole(target);
    killed_with_leftovers += leftovers_under(target).empty() ? 0 : 1;

    const bool merged = !sessions_in(target).empty();
    const auto told = finish_unfinished_restore(target);
    remove_restore_leftovers(target);
    EXPECT_THAT(leftovers_under(target), ::testing::IsEmpty());
    expect_whole(target);
    // Without a record the kill fell before the merge or after the last file; with one, the
    // restore is finished now or the driver is told to run it again.
    const bool run_again = told && std::ranges::any_of(told->warnings, [](const std::string& said) {
                             return said.ends_with("restore the backup again to finish it.");
                           });
    if (told && !run_again) {
      ++finished_at_start;
    }
    if ((!told && merged) || (told && !run_again)) {
      expect_restored(target);
    }
    ASSERT_TRUE(restore_into(target)()) << "the restore, run again, finishes";
    expect_restored(target);
    fs::remove_all(target);
  }
  EXPECT_GT(killed_with_leftovers, 0U) << "some kill must fall while a file is being written";
  EXPECT_GT(finished_at_start, 0U) << "some kill must fall between the merge and the last file";
}

// Every write, sync, creation and rename in turn fails as on a full disk, while the restore goes
// on: before the merge it takes back all it wrote; after it, it finishes with what it can.
TEST_F(InterruptedRestore, ANoSpaceErrorAtAnyChangeIsTakenBackOrLeavesTheRestoreWhole) {
  const Traced uninterrupted = run_traced(restore_into(fresh_copy(0)), 0);
  ASSERT_TRUE(uninterrupted.traceable) << "this test needs to trace a child of its own";
  ASSERT_TRUE(uninterrupted.succeeded);

  const size_t step = std::max<size_t>(1, uninterrupted.changes / 300);
  size_t failed = 0;
  size_t finished = 0;
  for (size_t fault_at = 1; fault_at <= uninterrupted.changes; fault_at += step) {
    SCOPED_TRACE(fmt::format("change {} of {} refused", fault_at, uninterrupted.changes));
    const Path target = fresh_copy(fault_at);
    const Traced traced = run_traced(restore_into(target), fault_at, Fault::no_space);
    if (!traced.refused) {
      continue;
    }
    if (traced.succeeded) {
      ++finished;
      EXPECT_THAT(sessions_in(target), ::testing::ElementsAre("s", "t"));
      expect_whole(target);
    } else {
      ++failed;
      expect_unchanged(target);
    }
    // The record of what is left to do stays only where the fault fell on its removal.
    std::ignore = finish_unfinished_restore(target);
    EXPECT_THAT(leftovers_under(target), ::testing::IsEmpty());
    fs::remove_all(target);
  }
  EXPECT_GT(failed, 0U);
  EXPECT_GT(finished, 0U) << "some refusals must fall after the merge";
}

// The restore writes the archived database (110,592 bytes) to a temporary file first, then the
// recording (150,000 bytes), then the saved version (250,002 bytes).
TEST_F(InterruptedRestore, AFullDiskChangesNothingAndLeavesNothingBehind) {
  const struct {
    rlim_t limit_bytes;
    std::string_view room_for;
    bool restores;
  } cases[] = {
      {100'000, "not even the archived database", false},
      {130'000, "the database but not the recording", false},
      {200'000, "the recording but not the saved version, which takes the recording back", false},
      {64'000'000, "everything", true},
  };
  size_t run = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("room for {}", c.room_for));
    const Path target = fresh_copy(run++);
    const bool restored = run_with_file_limit(restore_into(target), c.limit_bytes);
    EXPECT_EQ(restored, c.restores);
    if (restored) {
      expect_restored(target);
    } else {
      expect_unchanged(target);
    }
    EXPECT_THAT(leftovers_under(target), ::testing::IsEmpty());
  }
}

TEST(RestoreLeftovers, TellsTheFilesOfAnUnfinishedRestoreFromTheUsersOwn) {
  constexpr std::string_view uuid = "0b5c3a9e-7d41-4c3e-9a2f-6e8d1b2c3d4e";
  const struct {
    std::string folder;
    std::string name;
    bool leftover;
  } cases[] = {
      {".", fmt::format(".restore-{}.tmp", uuid), true},
      {"recordings/imported/x", fmt::format(".restore-{}.tmp", uuid), true},
      {"tracks", fmt::format(".restore-old-{}.tmp", uuid), true},
      {"backups", fmt::format(".pre-restore-{}-{}.gt7backup.{}.tmp", uuid, uuid, uuid), true},
      {"backups", fmt::format("pre-restore-{}-{}.gt7backup", uuid, uuid), false},
      {".", fmt::format(".pre-restore-{}-{}.gt7backup.{}.tmp", uuid, uuid, uuid), false},
      {".", ".restore-notes.tmp", false},
      {".", fmt::format(".restore-{}.tmp.json", uuid), false},
      {".", fmt::format(".restore-{}.tmp", "0B5C3A9E-7D41-4C3E-9A2F-6E8D1B2C3D4E"), false},
      {".", "settings.json", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_restore_leftover(c.folder, c.name), c.leftover) << c.folder << "/" << c.name;
  }
}

// The record is the data folder's own file, and so is distrusted: one that would rename anything
// but a staging file beside its destination inside the folder renames nothing.
TEST(UnfinishedRestoreRecord, RenamesNothingThatIsNotAStagedFileBesideItsPlace) {
  const std::string staging = restore_staging_name();
  const StagedSwap refused[] = {
      {"settings.json", "dashboard.json"},  {"tracks/" + staging, "settings.json"},
      {staging, "../settings.json"},        {"/" + staging, "/settings.json"},
      {staging, "tracks/../settings.json"},
  };
  for (const StagedSwap& swap : refused) {
    SCOPED_TRACE(swap.staging + " to " + swap.destination);
    TempFolder data;
    must(write_file(data / "settings.json", "local"));
    must(write_file(data / "dashboard.json", "local dashboard"));
    must(write_file(data / staging, "staged"));
    must(
        write_unfinished_restore(data.path(), {.backup_id = "b", .merged = true, .swaps = {swap}}));
    const auto told = finish_unfinished_restore(data.path());
    ASSERT_TRUE(told);
    EXPECT_THAT(told->warnings, ::testing::ElementsAre(::testing::HasSubstr("again")));
    EXPECT_EQ(must(read_file(data / "settings.json")), "local");
    EXPECT_EQ(must(read_file(data / "dashboard.json")), "local dashboard");
    EXPECT_FALSE(path_exists(data / unfinished_restore_file));
  }
}

TEST(RestoreLeftovers, ClearsThemEverywhereButBehindALink) {
  TempFolder data;
  TempFolder outside;
  const std::string staging = restore_staging_name();
  for (const Path& folder : {data.path(), data / "recordings/imported/a", outside.path()}) {
    must(create_folder(folder));
    must(write_file(folder / staging, "cut"));
    must(write_file(folder / "race.gt7rec", "kept"));
  }
  fs::create_directory_symlink(outside.path(), data / "linked");

  remove_restore_leftovers(data.path());
  EXPECT_THAT(leftovers_under(data.path()), ::testing::IsEmpty());
  EXPECT_TRUE(path_exists(outside / staging));
  for (const Path& folder : {data.path(), data / "recordings/imported/a", outside.path()}) {
    EXPECT_EQ(must(read_file(folder / "race.gt7rec")), "kept");
  }
}

}  // namespace
}  // namespace corvane::backup
