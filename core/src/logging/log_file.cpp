#include "logging/log_file.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <optional>
#include <tuple>

#include "base/build_settings.h"
#include "base/clock.h"
#include "base/text.h"
#include "base/thread.h"
#include "logging/log.h"

namespace corvane::logging {
namespace {

constexpr Target logger("corvane_core::logging");
constexpr std::string_view file_name = "gt7.log";

Path rotated(const Path& path, int number) {
  return fmt::format("{}.{}", path.native(), number);
}

std::string describe_system() {
  return fmt::format("Corvane {} on linux x86_64", build::version);
}

class RotatingFile {
 public:
  Status open(Path path) {
    const std::lock_guard lock(mutex_);
    path_ = std::move(path);
    TRY(reopen());
    return rotate_when_full();
  }

  // A line that the file cannot take, on a full disk say, goes to the standard error instead,
  // which a desktop session keeps in its own journal.
  void append(std::string_view line) {
    const std::lock_guard lock(mutex_);
    if (file_ && file_->write(line)) {
      size_ += line.size();
      std::ignore = rotate_when_full();
    } else if (file_) {
      std::fwrite(line.data(), 1, line.size(), stderr);
    }
  }

 private:
  Status reopen() {
    file_ = TRY(File::append(path_));
    size_ = TRY(file_->size());
    return {};
  }

  Status rotate_when_full() {
    if (size_ <= rotate_above_bytes) {
      return {};
    }
    for (int number = rotated_copies; number > 0; --number) {
      const Path newer = number == 1 ? path_ : rotated(path_, number - 1);
      std::ignore = rename_file(newer, rotated(path_, number));
    }
    return reopen();
  }

  std::mutex mutex_;
  Path path_;
  std::optional<File> file_;
  uint64_t size_ = 0;
};

// Never destroyed, so that a thread may still log while the program exits.
RotatingFile& log_file() {
  static auto* const file = new RotatingFile();
  return *file;
}

}  // namespace

void write(Level level, std::string_view target, std::string_view message) {
  constexpr std::array level_names = {"ERROR", "WARN", "INFO", "DEBUG"};
  if (level == Level::debug && !target.starts_with("gt7")) {
    return;
  }
  const CivilTime now = to_civil_time(now_ms());
  // Further lines are indented, so that a message cannot pose as a record of its own.
  log_file().append(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}Z {:<5} {}: {}\n",
                                now.year, now.month, now.day, now.hour, now.minute, now.second,
                                now.millisecond, level_names[static_cast<size_t>(level)], target,
                                replace_all(message, "\n", "\n    ")));
}

Result<Path> init(const Path& folder) {
  const Path path = folder / file_name;
  TRY(create_folder(folder));
  TRY(log_file().open(path));
  set_uncaught_handler([](std::string_view where, std::string_view what) {
    logger.error("uncaught exception in {}: {}", where, what);
  });
  logger.info("{}", describe_system());
  return path;
}

std::string read_diagnostic_log(const Path& folder, size_t max_bytes) {
  const Path path = folder / file_name;
  const std::string records =
      repair_utf8(read_file(rotated(path, 1)).value_or("") + read_file(path).value_or(""));
  return fmt::format("{}\n\n{}", describe_system(), last_bytes(records, max_bytes));
}

}  // namespace corvane::logging
