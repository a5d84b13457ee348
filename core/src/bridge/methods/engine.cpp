#include "engine/engine.h"

#include "appdata/reset.h"
#include "bridge/method.h"

namespace corvane::bridge {
namespace {

Reply engine_command(const Call& call) {
  Result<engine::Command> command = engine::read_command(call.params["cmd"]);
  if (!command) {
    return fail("invalid command: {}", command.error());
  }
  call.sink(std::move(*command));
  return null_reply();
}

// The engine picks the moment: laps written into a store that was deleted under it would be lost.
Reply reset_app_data(const Call& call) {
  const auto delete_files = [&call] { return appdata::reset_app_data(call.data_dir); };
  return reply(engine::reset_data(call.sink, delete_files));
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

constexpr auto methods = std::to_array<Method>({
    // An engineer's commands rename tracks and set sectors in the driver's library.
    {"engine_command", engine_command, forwarded, denied, writes, {.commands_the_engine = true}},
    {"reset_app_data", reset_app_data, local, denied, reads},
});

}  // namespace

constinit const MethodGroup engine_methods = methods;

}  // namespace corvane::bridge
