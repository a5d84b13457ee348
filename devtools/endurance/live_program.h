#pragma once

#include <memory>

#include "bridge_process.h"
#include "page_socket.h"
#include "race_feed.h"

namespace corvane::endurance {

// The program with a page open on it, connected to the feed as to a console on 127.0.0.1 and
// showing frames of its packets. The page goes before the program.
struct LiveProgram {
  BridgeProcess process;
  std::unique_ptr<PageSocket> page;

  struct Rig {
    RaceFeed feed;
    BridgeProcess::Options options;
  };

  // A feed, and the options that start the program on a data folder in `work` with its log beside
  // it, listening for that feed. Without `devtools`, the one beside this program.
  static Result<Rig> prepare(const Path& work, const std::optional<std::string>& devtools);

  static Result<LiveProgram> start(const BridgeProcess::Options& options, RaceFeed& feed);

  Result<json::Value> engine_command(std::string_view type);

  // RaceFeed::feed, whose failure names the program's end when that was the cause.
  Status feed(RaceFeed& feed, uint64_t count);
};

}  // namespace corvane::endurance
