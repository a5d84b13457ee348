#pragma once

#include "analysis/lap_pick.h"
#include "bridge/params.h"

namespace corvane::bridge {

// The low 32 bits of "lap" when it is a JSON integer, since analyses give lap numbers unsigned.
inline std::optional<int32_t> lap_number_param(const json::Value& params) {
  const json::Value& lap = params["lap"];
  if (const std::optional<int64_t> number = lap.as_int64()) {
    return static_cast<int32_t>(*number);
  }
  if (const std::optional<uint64_t> number = lap.as_uint64()) {
    return static_cast<int32_t>(*number);
  }
  return std::nullopt;
}

// The lap that the parameters "sessionId", "lapId", "lap" and "timeMs" name. None of them is ever
// an error.
inline analysis::LapPick lap_locator(const json::Value& params) {
  return {.session_id = string_param(params, "sessionId"),
          .lap_id = optional_text(params, "lapId"),
          .lap = lap_number_param(params).value_or(0),
          .time_ms = params["timeMs"].as_double()};
}

}  // namespace corvane::bridge
