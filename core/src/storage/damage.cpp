#include "storage/damage.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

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
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
  return error ? file.lexically_normal() : canonical;
}

struct Watches {
  std::mutex mutex;
  std::vector<DamageWatch*> list;
};

Watches& watches() {
  static Watches all;
  return all;
}

}  // namespace

DamageScope::DamageScope() : outer_(innermost) {
  innermost = this;
}

DamageScope::~DamageScope() {
  innermost = outer_;
  for (const std::filesystem::path& file : met_) {
    note_damage(file);
  }
}

void note_damage(const std::filesystem::path& file) {
  if (innermost && !file.empty() &&
      std::ranges::find(innermost->met_, file) == innermost->met_.end()) {
    innermost->met_.push_back(file);
  }
}

DamageVerdict check_store(const std::filesystem::path& file) {
  auto store = sqlite::Connection::open(file, sqlite::Access::read_only);
  if (!store) {
    return {.damaged = true, .findings = {store.error().message}};
  }
  auto lines = store->values<std::string>(fmt::format("PRAGMA quick_check({})", finding_lines));
  if (!lines) {
    return {.damaged = true, .findings = {lines.error().message}};
  }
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
    const std::scoped_lock lock(watches().mutex);
    std::erase(watches().list, this);
  }
  const std::scoped_lock lock(mutex_);
  check_.join();
}

void DamageWatch::report(std::string_view where) {
  const std::scoped_lock lock(mutex_);
  if (std::exchange(checking_, true)) {
    return;
  }
  logger.warn("checking the whole of {} for damage, which {} met first", file_.string(), where);
  try {
    check_ = Thread("corvane-check", [this] { check(); });
  } catch (const std::system_error& error) {
    logger.error("could not start the check of {}: {}", file_.string(), error.what());
    checking_ = false;
  }
}

void DamageWatch::check() {
  const DamageVerdict verdict = check_store(file_);
  if (verdict.damaged) {
    logger.error("the check of {} found damage: {}", file_.string(),
                 fmt::join(verdict.findings, "; "));
  } else {
    logger.warn("the check of {} found no damage", file_.string());
  }
  tell_(verdict);
}

void report_damage(const std::filesystem::path& file, std::string_view where) {
  logger.error("{} met damage in the store {}", where, file.string());
  const std::filesystem::path same = comparable(file);
  const std::scoped_lock lock(watches().mutex);
  const auto watch = std::ranges::find_if(
      watches().list, [&](const DamageWatch* each) { return each->file() == same; });
  if (watch != watches().list.end()) {
    (*watch)->report(where);
  }
}

}  // namespace corvane::storage
