/*
 * Holds the process-wide handler for uncaught exceptions and names threads.
 */
#include "base/thread.h"

#include <atomic>
#include <cstdio>

#include <fmt/core.h>
#include <pthread.h>

namespace corvane {
namespace {

// Linux refuses a name above 15 bytes outright instead of shortening it, so it is cut beforehand.
constexpr size_t max_name_bytes = 15;

void print_uncaught(std::string_view where, std::string_view what) {
  std::fputs(fmt::format("uncaught exception in {}: {}\n", where, what).c_str(), stderr);
}

// Atomic, so that a handler can be installed while other threads report.
std::atomic<UncaughtHandler> uncaught_handler = print_uncaught;

}  // namespace

void set_uncaught_handler(UncaughtHandler handler) {
  uncaught_handler = handler;
}

void report_uncaught(std::string_view where, std::string_view what) {
  uncaught_handler.load()(where, what);
}

void name_this_thread(const std::string& name) {
  ::pthread_setname_np(::pthread_self(), name.substr(0, max_name_bytes).c_str());
}

}  // namespace corvane
