#pragma once

#include <cstdint>

#include "base/json/describe.h"
#include "derived/derived.h"
#include "engineer/callout.h"
#include "session/settings.h"

namespace corvane::engine {

using engineer::EngineerLevel;

// What the driver can tune. The interface keeps these and sends them whole; they are taken as they
// come, and each user of a value applies its own bounds.
struct EngineSettings : derived::Settings, session::Settings {
  uint64_t heartbeat_interval_ms = 5000;
  bool auto_reconnect = true;
  bool engineer_enabled = false;
  EngineerLevel engineer_level = EngineerLevel::normal;
};
JSON_RECORD(EngineSettings,
            (slip_dead_zone_ms, wheelspin_threshold, lockup_threshold, fuel_window,
             exclude_invalid_laps, g_smoothing, reference_mode, default_sectors,
             heartbeat_interval_ms, auto_reconnect, engineer_enabled, engineer_level),
            defaulted("*"))

}  // namespace corvane::engine
