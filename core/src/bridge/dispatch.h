#pragma once

#include <functional>
#include <string_view>

#include "base/file.h"
#include "base/json/value.h"
#include "bridge/outcome.h"
#include "engine/command.h"

namespace corvane::bridge {

// Takes a command to the engine, or drops it.
using CommandSink = std::function<void(engine::Command)>;

// Answers a request for the data in `data_dir`, or passes when no method has exactly that name.
// The members of every object of a reply stand in ascending byte order of their names.
//
// A call stands alone: it borrows a store connection that the calls keep open for each other
// ("storage/kept_stores.h"), and opens whatever else it needs and closes it again, so any threads
// may call at once.
// It blocks on the disk, and "reset_app_data" waits for the engine, whose own thread must therefore
// never call. Who may use which method is the caller's to decide.
MethodOutcome dispatch(std::string_view method, const json::Value& params, const Path& data_dir,
                       const CommandSink& sink);

}  // namespace corvane::bridge
