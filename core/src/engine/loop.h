#pragma once

#include "engine/command.h"
#include "engine/state.h"

namespace corvane::engine {

// False after Shutdown. During a maintenance pause most commands are dropped.
bool handle_command(EngineState& engine, const Command& command);

// All that a turn does after its commands: the source, and the events that have come due.
void run_turn(EngineState& engine);

// Alternates between the two until Shutdown arrives or every sender is gone. Whatever is queued is
// handled before the next turn. A command or turn that throws is logged, and the loop goes on.
void run_engine_loop(EngineState& engine, Receiver<Command> commands);

}  // namespace corvane::engine
