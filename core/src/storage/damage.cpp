/*
 * Gathers the damaged files a thread meets, has a damaged store checked as a whole in the
 * background, and keeps the verdict. Scopes collect file paths per thread and hand them outwards
 * when they end. A watch covers one file: the first report starts its check thread, which stores
 * the verdict and then calls the watch's callback. The free functions find the watch by path in a
 * shared registry, taking the registry's lock before the watch's own.
 */
#include "storage/damage.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>

#include "logging/log.h"
#include "storage/sqlite/connection.h"

namespace corvane::storage {
namespace {

constexpr logging::Target logger("corvane_core::storage");

// The innermost scope of this thread.
thread_local DamageScope* innermost = nullptr;

// Enough to say what is damaged, short enough for the log.
constexpr int finding_lines = 8;

// The same file, however its path was written.
std::filesystem::path comparable(const std::filesystem::path& file) {
  // With an error code the call reports failure without throwing, and the path is then only
  // normalised as text.
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
  return error ? file.lexically_normal() : canonical;
}

// The pointers do not own their watches; a watch adds itself when made and removes itself when
// destroyed.
struct Watches {
  std::mutex mutex;
  std::vector<DamageWatch*> list;
};

Watches& watches() {
  // Built on first use, so it is ready even for a watch made during static initialisation.
  static Watches all;
  return all;
}

}  // namespace

DamageScope::DamageScope() : outer_(innermost) {
  innermost = this;
}

DamageScope::~DamageScope() {
  // Restored before the loop, so that `note_damage` reaches the outer scope. Otherwise it would
  // find the files already in this one and pass nothing on.
  innermost = outer_;
  for (const std::filesystem::path& file : met_) {
    note_damage(file);
  }
}

void note_damage(const std::filesystem::path& file) {
  // Outside any scope the note is dropped, and a scope keeps a path once.
  if (innermost && !file.empty() &&
      std::ranges::find(innermost->met_, file) == innermost->met_.end()) {
    innermost->met_.push_back(file);
  }
}

DamageVerdict check_store(const std::filesystem::path& file) {
  const auto failed = [](const StoreError& error) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX, 779, gives 11,
    // which is SQLITE_CORRUPT. A failure of another kind, such as a file that cannot be opened,
    // still reports damage but marks it inconclusive.
    const int primary_code = error.sqlite_code & 0xff;
    return DamageVerdict{
        .damaged = true,
        .inconclusive = primary_code != SQLITE_CORRUPT && primary_code != SQLITE_NOTADB,
        .findings = {error.message}};
  };
  auto store = sqlite::Connection::open(file, sqlite::Access::read_only);
  if (!store) {
    return failed(store.error());
  }
  auto lines = store->values<std::string>(fmt::format("PRAGMA quick_check({})", finding_lines));
  if (!lines) {
    return failed(lines.error());
  }
  // SQLite answers a sound file with the single row "ok", and otherwise with a row for each
  // finding.
  const bool sound = lines->size() == 1 && lines->front() == "ok";
  return {.damaged = !sound, .findings = sound ? std::vector<std::string>() : std::move(*lines)};
}

DamageWatch::DamageWatch(std::filesystem::path file, Tell tell)
    : file_(comparable(file)), tell_(std::move(tell)) {
  const std::scoped_lock lock(watches().mutex);
  watches().list.push_back(this);
}

DamageWatch::~DamageWatch() {
  {
    // Leaving the registry first means no new report can reach this watch while it waits for its
    // check.
    const std::scoped_lock lock(watches().mutex);
    std::erase(watches().list, this);
  }
  wait_for_check();
}

void DamageWatch::report(std::string_view where) {
  const std::scoped_lock lock(mutex_);
  // The flag stays set after the check ends, so later reports start no second one until `forget`
  // clears it.
  if (std::exchange(checking_, true)) {
    return;
  }
  logger.warn("checking the whole of {} for damage, which {} met first", file_.string(), where);
  try {
    check_ = Thread("corvane-check", [this] { check(); });
  } catch (const std::system_error& error) {
    logger.error("could not start the check of {}: {}", file_.string(), error.what());
    // Lets the next report try again.
    checking_ = false;
  }
}

std::optional<DamageVerdict> DamageWatch::verdict() {
  const std::scoped_lock lock(mutex_);
  return verdict_;
}

void DamageWatch::wait_for_check() {
  Thread finished;
  {
    const std::scoped_lock lock(mutex_);
    finished = std::move(check_);
  }
  // The check takes the lock to keep its verdict, so it is joined without it.
  finished.join();
}

void DamageWatch::forget() {
  // Waiting comes first, or a check still running could store its verdict after the reset.
  wait_for_check();
  const std::scoped_lock lock(mutex_);
  checking_ = false;
  verdict_.reset();
}

void DamageWatch::check() {
  // Runs without the lock, so `verdict` can answer meanwhile, with nothing yet.
  const DamageVerdict verdict = check_store(file_);
  {
    const std::scoped_lock lock(mutex_);
    verdict_ = verdict;
  }
  if (verdict.damaged) {
    logger.error("the check of {} found damage: {}", file_.string(),
                 fmt::join(verdict.findings, "; "));
  } else {
    logger.warn("the check of {} found no damage", file_.string());
  }
  tell_(verdict);
}

namespace {

// Runs `act` on the watch over `file` while no watch may go.
template <typename Act>
void with_watch(const std::filesystem::path& file, Act act) {
  const std::filesystem::path same = comparable(file);
  // Held until `act` returns: a watch needs this lock to leave the list, so the pointer stays
  // valid.
  const std::scoped_lock lock(watches().mutex);
  const auto watch = std::ranges::find_if(
      watches().list, [&](const DamageWatch* each) { return each->file() == same; });
  if (watch != watches().list.end()) {
    act(**watch);
  }
}

}  // namespace

void report_damage(const std::filesystem::path& file, std::string_view where) {
  logger.error("{} met damage in the store {}", where, file.string());
  with_watch(file, [&](DamageWatch& watch) { watch.report(where); });
}

// Empty when no watch covers the file or when no check has finished.
std::optional<DamageVerdict> damage_verdict(const std::filesystem::path& file) {
  std::optional<DamageVerdict> verdict;
  with_watch(file, [&](DamageWatch& watch) { verdict = watch.verdict(); });
  return verdict;
}

// Returns only once a running check has ended, its callback included.
void forget_damage(const std::filesystem::path& file) {
  with_watch(file, [](DamageWatch& watch) { watch.forget(); });
}

}  // namespace corvane::storage
