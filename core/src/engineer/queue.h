#pragma once

#include <optional>

#include "engineer/state.h"

// The rules never speak: they queue clips, guarded by cooldowns and say-once sets, and the
// delivery hands out at most one clip a frame, spaced and ordered by urgency.
namespace corvane::engineer {

// Refused silently at the essential level (but for five clips), while the key's cooldown runs,
// and while it is queued already.
void queue_clip(EngineerState& state, Clip key, EngineerTier tier, bool urgent);
// From now, whether or not the clip before it was taken.
void set_cooldown(EngineerState& state, Clip key, double milliseconds);
// Queues, then sets the cooldown, whether or not the clip was taken.
void queue_with_cooldown(EngineerState& state, Clip key, EngineerTier tier, bool urgent,
                         double cooldown_ms);
// The key counts as said even when the queue refuses it.
void say_once_per_stint(EngineerState& state, Clip key, EngineerTier tier, bool urgent);
void say_once(EngineerState& state, Clip key, EngineerTier tier, bool urgent);

// All is forgotten but the level.
void reset(EngineerState& state);

// Ages the queue and takes out the clip to say now, if any: at most one every 5 s, info only on a
// straight at least 60 s after the last and once in three laps.
std::optional<EngineerCallout> deliver(EngineerState& state);

}  // namespace corvane::engineer
