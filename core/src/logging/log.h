#pragma once

#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace corvane::logging {

enum class Level { error, warning, info, debug };

// Adds a record to the log file, from any thread. Debug records are kept only for targets that
// begin with "gt7", and nothing is kept before init() of "logging/log_file.h".
void write(Level level, std::string_view target, std::string_view message);

// A module's voice in the log:
//   constexpr logging::Target logger("corvane_core::engine");
//   logger.warn("storage: {}", error);
class Target {
 public:
  constexpr explicit Target(std::string_view name) : name_(name) {}

  template <typename... Args>
  void error(fmt::format_string<Args...> format, Args&&... args) const {
    write(Level::error, name_, fmt::format(format, std::forward<Args>(args)...));
  }

  template <typename... Args>
  void warn(fmt::format_string<Args...> format, Args&&... args) const {
    write(Level::warning, name_, fmt::format(format, std::forward<Args>(args)...));
  }

  template <typename... Args>
  void info(fmt::format_string<Args...> format, Args&&... args) const {
    write(Level::info, name_, fmt::format(format, std::forward<Args>(args)...));
  }

  template <typename... Args>
  void debug(fmt::format_string<Args...> format, Args&&... args) const {
    write(Level::debug, name_, fmt::format(format, std::forward<Args>(args)...));
  }

 private:
  std::string_view name_;
};

}  // namespace corvane::logging
