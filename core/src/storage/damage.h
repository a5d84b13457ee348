#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/thread.h"

namespace corvane::storage {

// Collects, on the thread that declares it, the stores that SQLite found damaged (corrupt, or no
// database at all) while the scope lasts, whoever turned the error into text on the way: a request
// may read a damaged backup and the damaged store both. Scopes may nest; each sees what was met
// inside it.
class DamageScope {
 public:
  DamageScope();
  DamageScope(const DamageScope&) = delete;
  DamageScope& operator=(const DamageScope&) = delete;
  ~DamageScope();

  // The files of the damaged stores, each once, in the order met.
  const std::vector<std::filesystem::path>& met() const { return met_; }

 private:
  friend void note_damage(const std::filesystem::path& file);

  DamageScope* outer_;
  std::vector<std::filesystem::path> met_;
};

// Told by the SQLite layer of each damaged store it meets; a database in memory has no file.
void note_damage(const std::filesystem::path& file);

// What a check of the whole store found.
struct DamageVerdict {
  bool damaged = false;
  // The check could not run for another reason than damage, such as a full disk: `damaged` says
  // only that the store could not be shown sound.
  bool inconclusive = false;
  // The check's own first lines, or why it could not run.
  std::vector<std::string> findings;
};

// Checks the store at `file` on a connection of its own, reading it as it stands.
DamageVerdict check_store(const std::filesystem::path& file);

// Keeps watch over one store. The first report of damage in a run starts a check of the whole file
// on the thread "corvane-check", and its verdict is told once; every report is logged with where
// the damage was met. While a watch lives, `report_damage` for its file reaches it, from any
// thread. The verdict is told on the check's thread; destroying the watch waits for the check.
class DamageWatch {
 public:
  using Tell = std::function<void(const DamageVerdict&)>;

  DamageWatch(std::filesystem::path file, Tell tell);
  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;
  ~DamageWatch();

  const std::filesystem::path& file() const { return file_; }

  // `where` names what met the damage, such as the request.
  void report(std::string_view where);

  // What the check of this run found, once it has; nothing before.
  std::optional<DamageVerdict> verdict();

  // For a file put in place of the store: waits for a check under way and forgets what it found,
  // so that damage met from now on is checked and told again.
  void forget();

 private:
  void check();
  void wait_for_check();

  const std::filesystem::path file_;
  const Tell tell_;
  std::mutex mutex_;
  bool checking_ = false;
  std::optional<DamageVerdict> verdict_;
  Thread check_;
};

// Logs that `where` met damage in the store at `file`, and tells its watch, when one lives.
void report_damage(const std::filesystem::path& file, std::string_view where);

// The verdict of the watch over `file`, when one lives and its check has run.
std::optional<DamageVerdict> damage_verdict(const std::filesystem::path& file);

// `DamageWatch::forget` for the watch over `file`, when one lives.
void forget_damage(const std::filesystem::path& file);

}  // namespace corvane::storage
