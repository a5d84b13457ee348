/*
 * Keeps clips until they may be spoken. The queueing functions filter a clip by level, cooldown
 * and duplicates; deliver later drops the stale ones, ranks the rest and takes out at most one.
 * All of them work on one EngineerState, whose now must be set first, because queueing times,
 * cooldowns and gaps are measured against it.
 */
#include "engineer/queue.h"

#include <algorithm>

namespace corvane::engineer {
namespace {

constexpr double info_lifetime_ms = 25000;
constexpr double important_lifetime_ms = 45000;
constexpr double critical_lifetime_ms = 8000;
constexpr double spacing_ms = 5000;
constexpr double urgent_only_below_ms = 20000;
constexpr double info_after_ms = 60000;
constexpr double steady_after_ms = 1200;
constexpr double important_waited_ms = 15000;
constexpr uint32_t info_every_laps = 3;

// What the essential level still says: the fuel shortfalls and the start.
constexpr std::array<Clip, 5> essential_clips{Clip::combustivel_02, Clip::combustivel_04,
                                              Clip::combustivel_05, Clip::geral_03, Clip::saida_02};

double lifetime_ms(EngineerTier tier) {
  switch (tier) {
    case EngineerTier::info:
      return info_lifetime_ms;
    case EngineerTier::important:
      return important_lifetime_ms;
    case EngineerTier::critical:
      return critical_lifetime_ms;
  }
  return 0;
}

size_t index(Clip key) {
  return static_cast<size_t>(key);
}

// Higher tier first, then the older clip. Equal clips give false both ways, which the stable sort
// in deliver relies on.
bool before(const QueuedClip& a, const QueuedClip& b) {
  if (a.tier != b.tier) {
    return a.tier > b.tier;
  }
  return total_less(a.queued_at, b.queued_at);
}

}  // namespace

bool ClipQueue::contains(Clip key) const {
  return std::any_of(begin(), end(), [&](const QueuedClip& clip) { return clip.key == key; });
}

void ClipQueue::push(const QueuedClip& clip) {
  // A duplicate is dropped, not refreshed, so the first queueing time stands and the clip still
  // expires on schedule. A full queue drops the newcomer.
  if (!contains(clip.key) && size_ < items_.size()) {
    items_[size_++] = clip;
  }
}

// Shifts the later clips down one place, which keeps the queueing order. The index must be below
// the size.
void ClipQueue::erase(size_t i) {
  std::copy(items_.begin() + static_cast<ptrdiff_t>(i + 1),
            items_.begin() + static_cast<ptrdiff_t>(size_),
            items_.begin() + static_cast<ptrdiff_t>(i));
  --size_;
}

void queue_clip(EngineerState& state, Clip key, EngineerTier tier, bool urgent) {
  if (state.level == EngineerLevel::essential && tier != EngineerTier::critical &&
      std::ranges::find(essential_clips, key) == essential_clips.end()) {
    return;
  }
  const auto& cooldown = state.cooldowns[index(key)];
  // A cooldown ending exactly now no longer blocks: one that runs until 12999 refuses at 12998 and
  // accepts at 12999.
  if (cooldown && *cooldown > state.now) {
    return;
  }
  state.queue.push({.key = key, .queued_at = state.now, .tier = tier, .urgent = urgent});
}

void set_cooldown(EngineerState& state, Clip key, double milliseconds) {
  state.cooldowns[index(key)] = state.now + milliseconds;
}

void queue_with_cooldown(EngineerState& state, Clip key, EngineerTier tier, bool urgent,
                         double cooldown_ms) {
  // Queued first, because a cooldown set before it would make queue_clip refuse this very clip.
  queue_clip(state, key, tier, urgent);
  set_cooldown(state, key, cooldown_ms);
}

void say_once_per_stint(EngineerState& state, Clip key, EngineerTier tier, bool urgent) {
  if (!state.said_this_stint.test(index(key))) {
    state.said_this_stint.set(index(key));
    queue_clip(state, key, tier, urgent);
  }
}

void say_once(EngineerState& state, Clip key, EngineerTier tier, bool urgent) {
  if (!state.said_this_session.test(index(key))) {
    state.said_this_session.set(index(key));
    queue_clip(state, key, tier, urgent);
  }
}

void reset(EngineerState& state) {
  state = EngineerState{.level = state.level};
}

std::optional<EngineerCallout> deliver(EngineerState& state) {
  const double now = state.now;
  // Ageing precedes the spacing check, so clips expire even while nothing may be said. The limit
  // is inclusive: a critical clip queued at 2000 survives at 10000 and goes at 10001.
  state.queue.erase_if(
      [&](const QueuedClip& clip) { return now - clip.queued_at > lifetime_ms(clip.tier); });
  if (state.queue.empty()) {
    return std::nullopt;
  }
  const double gap = now - state.last_delivery_at;
  if (gap < spacing_ms) {
    return std::nullopt;
  }
  // A stable insertion sort of the indices: the queue holds a handful of clips.
  std::array<uint8_t, clip_count> order{};
  const size_t count = state.queue.size();
  for (size_t i = 0; i < count; ++i) {
    size_t at = i;
    // Moves only past clips that rank strictly lower, so ties stay in queueing order.
    while (at > 0 && before(state.queue[i], state.queue[order[at - 1]])) {
      order[at] = order[at - 1];
      --at;
    }
    order[at] = static_cast<uint8_t>(i);
  }
  const bool steady = state.steady_since && now - *state.steady_since >= steady_after_ms;
  // After an info clip at lap 0, laps 1 and 2 hold the next one back and lap 3 allows it.
  const bool info_allowed =
      !state.last_info_lap || state.laps_counted >= *state.last_info_lap + info_every_laps;
  // The gap since the last delivery decides. Below 20 s only pressing clips pass. From 20 s,
  // important ones pass too, at once on a steady stretch and otherwise after waiting 15 s. Info
  // needs a steady stretch, 60 s and enough laps.
  const auto qualifies = [&](const QueuedClip& clip) {
    const bool pressing = clip.tier == EngineerTier::critical ||
                          (clip.tier == EngineerTier::important && clip.urgent);
    if (steady && gap >= info_after_ms && info_allowed) {
      return true;
    }
    if (steady && gap >= urgent_only_below_ms) {
      return clip.tier != EngineerTier::info;
    }
    if (gap < urgent_only_below_ms) {
      return pressing;
    }
    return pressing ||
           (clip.tier == EngineerTier::important && now - clip.queued_at >= important_waited_ms);
  };
  // A clip that does not qualify is passed over, not waited for: at a gap of 6 s, an older
  // important clip that is not urgent gives way to a younger urgent one.
  for (size_t i = 0; i < count; ++i) {
    // A copy, since the erase below moves other clips into this place.
    const QueuedClip clip = state.queue[order[i]];
    if (!qualifies(clip)) {
      continue;
    }
    state.queue.erase(order[i]);
    state.last_delivery_at = now;
    if (clip.tier == EngineerTier::info) {
      state.last_info_lap = state.laps_counted;
    }
    return EngineerCallout{.id = std::string(clip_key(clip.key)),
                           .tier = clip.tier,
                           .clips = {},
                           .note = std::nullopt};
  }
  return std::nullopt;
}

}  // namespace corvane::engineer
