/*
 * Takes one sample or packet through three stages in a fixed order: fill the frame, update the
 * derived channels, step the session. Both overloads work on the caller's frame, derived state and
 * session, so each stage reads what the earlier ones wrote in the same call.
 */
#include "session/pipeline.h"

#include <array>

#include "normalized/gt7_frame.h"
#include "session/step.h"
#include "session/tick.h"

namespace corvane::session {
namespace {

// The step reads these back while the game brings no new timing.
constexpr std::array carried_over{slot::delta_live, slot::delta_trend, slot::timing_lap_progress};

// Assigning the sample's values replaces the whole frame, so the carried slots are saved first and
// put back afterwards. Without that the step would read the sample's values there in place of its
// own last ones.
void fill_frame(normalized::NormalizedFrame& frame, const games::Sample& sample) {
  std::array<double, carried_over.size()> kept{};
  for (size_t i = 0; i < kept.size(); ++i) {
    kept[i] = frame[carried_over[i]];
  }
  frame = sample.values;
  for (size_t i = 0; i < kept.size(); ++i) {
    frame[carried_over[i]] = kept[i];
  }
}

}  // namespace

// A sample without a timing age counts as age 0, so as fresh. A negative or NaN age fails the
// comparisons and means not driving.
bool is_driving(const games::SessionInput& input) {
  const double age_ms = input.timing_age_ms.value_or(0.0);
  return input.on_track && !input.paused && !input.loading && age_ms >= 0.0 &&
         age_ms <= max_timing_age_ms;
}

SessionUpdates pipeline_step(derived::DerivedState& derived_state, LiveSession& session,
                             normalized::NormalizedFrame& frame, const games::Sample& sample,
                             const derived::Settings& derived_settings, const Settings& settings,
                             double dt_s, double now_ms) {
  fill_frame(frame, sample);
  derived::update(derived_state, frame, derived_settings, is_driving(sample.input), dt_s, now_ms);
  return step(session, sample.input, frame, settings, dt_s, now_ms);
}

SessionUpdates pipeline_step(derived::DerivedState& derived_state, LiveSession& session,
                             normalized::NormalizedFrame& frame, const protocol::Gt7Packet& packet,
                             const derived::Settings& derived_settings, const Settings& settings,
                             double dt_s, double now_ms) {
  const games::SessionInput input = games::session_input(packet);
  normalized::from_gt7_packet(packet, frame);
  derived::update(derived_state, frame, derived_settings, is_driving(input), dt_s, now_ms);
  return step(session, input, frame, settings, dt_s, now_ms);
}

}  // namespace corvane::session
