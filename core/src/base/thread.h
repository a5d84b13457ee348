#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace corvane {

// Where an exception is reported that reached the top of a thread or a callback. It goes to the
// standard error stream until the log installs a handler of its own.
using UncaughtHandler = void (*)(std::string_view where, std::string_view what);
void set_uncaught_handler(UncaughtHandler handler);
void report_uncaught(std::string_view where, std::string_view what);

// Runs `body` and reports what it throws; false when it threw.
template <typename Body>
bool run_guarded(std::string_view where, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& error) {
    report_uncaught(where, error.what());
  } catch (...) {
    report_uncaught(where, "unknown exception");
  }
  return false;
}

// The kernel keeps the first 15 bytes.
void name_this_thread(const std::string& name);

// A named thread that is joined when its owner goes, and whose exceptions never end the program.
// Declare it after the members that it uses, and tell it to stop before it is destroyed.
class Thread {
 public:
  Thread() = default;

  template <typename Body>
  Thread(std::string name, Body body)
      : thread_([name = std::move(name), body = std::move(body)]() mutable {
          name_this_thread(name);
          run_guarded(name, body);
        }) {}

  // When the system refuses the thread, throws std::runtime_error with the text
  // "<refusal>: <system error>", such as "spawn storage thread: Resource temporarily unavailable".
  template <typename Body>
  Thread(std::string name, std::string_view refusal, Body body) {
    try {
      *this = Thread(std::move(name), std::move(body));
    } catch (const std::system_error& error) {
      throw std::runtime_error(std::string(refusal) + ": " + error.code().message());
    }
  }

  // Does nothing when there is no thread to wait for.
  void join() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }

 private:
  std::jthread thread_;
};

}  // namespace corvane
