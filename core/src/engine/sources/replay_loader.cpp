#include "engine/sources/replay_loader.h"

#include <system_error>
#include <thread>
#include <utility>

#include "base/thread.h"

namespace corvane::engine {
namespace {

constexpr const char* thread_name = "corvane-replay";

}  // namespace

void ReplayLoader::start(std::string path) {
  cancel();
  auto [outcome, running] = make_channel<Result<ReplaySource>>();
  try {
    // Nobody joins the thread: a read that never returns must not keep the program from quitting.
    // It owns all that it uses, and its outcome goes nowhere once the load is forgotten.
    std::thread([path = std::move(path), outcome = std::move(outcome)] {
      name_this_thread(thread_name);
      run_guarded(thread_name, [&] { outcome.send(ReplaySource::load(path)); });
    }).detach();
  } catch (const std::system_error& error) {
    outcome_ = fail("spawn replay reader: {}", error.code().message());
    return;
  }
  running_ = std::move(running);
}

void ReplayLoader::cancel() {
  running_.reset();
  outcome_.reset();
}

std::optional<Result<ReplaySource>> ReplayLoader::take_outcome() {
  if (!outcome_ && running_) {
    if (auto outcome = running_->try_receive()) {
      outcome_ = std::move(*outcome);
    } else if (running_->closed()) {
      outcome_ = fail("the recording could not be read");
    }
  }
  if (outcome_) {
    running_.reset();
  }
  return std::exchange(outcome_, std::nullopt);
}

void ReplayLoader::wait(SteadyClock::duration limit) {
  if (!outcome_ && running_) {
    if (auto outcome = running_->receive_for(limit)) {
      outcome_ = std::move(*outcome);
    }
  }
}

}  // namespace corvane::engine
