#include "engine/engine.h"

#include "engine/loop.h"

namespace corvane::engine {

EngineHandle spawn_engine_thread(EngineConfig config, std::shared_ptr<EventSink> sink) {
  auto channel = make_channel<Command>();
  Thread thread("corvane-engine", [config = std::move(config), sink = std::move(sink),
                                   commands = std::move(channel.second)]() mutable {
    EngineState engine(std::move(config), *sink, SteadyClock::now);
    run_engine_loop(engine, std::move(commands));
  });
  return {std::move(channel.first), std::move(thread)};
}

Status reset_data(const std::function<void(Command)>& send, std::function<Status()> delete_files) {
  auto [reply_to, answers] = make_channel<Status>();
  send(ResetData{std::move(delete_files), std::move(reply_to)});
  return answers.receive().value_or(fail("the engine has stopped"));
}

}  // namespace corvane::engine
