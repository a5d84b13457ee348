#pragma once

#include "analysis/lap_pick.h"
#include "bridge/params.h"

namespace corvane::bridge {

// The lap that the parameters "sessionId", "lapId", "lap" and "timeMs" name. None of them is ever
// an error. Only the low 32 bits of "lap" count, since analyses give lap numbers unsigned.
inline analysis::LapPick lap_locator(const json::Value& params) {
  return {.session_id = string_param(params, "sessionId"),
          .lap_id = optional_text(params, "lapId"),
          .lap = static_cast<int32_t>(params["lap"].as_int64().value_or(0)),
          .time_ms = params["timeMs"].as_double()};
}

}  // namespace corvane::bridge
