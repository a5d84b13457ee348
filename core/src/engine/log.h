/*
 * Names the log target under which the engine's messages are written.
 */
#pragma once

#include "logging/log.h"

namespace corvane::engine {

inline constexpr logging::Target logger("corvane_core::engine");

}  // namespace corvane::engine
