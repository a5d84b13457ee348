#pragma once

#include <optional>
#include <string>

#include "base/channel.h"
#include "engine/sources/replay_source.h"

namespace corvane::engine {

// Reads recordings on a thread of their own, "corvane-replay", so that a slow disk or a share that
// stops answering holds up that thread and never the engine. One load at a time: start() and
// cancel() forget the load before, whose outcome is then dropped unread.
class ReplayLoader {
 public:
  void start(std::string path);
  void cancel();
  // Until the outcome has been taken.
  bool loading() const { return running_ || outcome_; }

  // The outcome of the load once there is one, and then the load is over. Nothing while it runs,
  // and nothing without a load.
  std::optional<Result<ReplaySource>> take_outcome();

  // Waits at most `limit` for the running load to have an outcome.
  void wait(SteadyClock::duration limit);

 private:
  std::optional<Receiver<Result<ReplaySource>>> running_;
  std::optional<Result<ReplaySource>> outcome_;
};

}  // namespace corvane::engine
