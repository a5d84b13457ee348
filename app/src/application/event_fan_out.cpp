/*
 * Passes the engine's output on to the engineers, the overlay pages and the windows. Frames go to
 * the engineers and into the frame slot, and everything else becomes a JSON event sent through
 * emit_event. While a driver is followed, the local engine's output is dropped.
 */
#include "application/event_fan_out.h"

namespace corvane::application {

void EventFanOut::frame(const engine::TelemetryFrame& frame) {
  if (engineers_.following()) {
    return;
  }
  engineers_.publish_frame(frame);
  frames_.put(frame);
}

void EventFanOut::session(const session::SessionSnapshot& session) {
  emit_event(engine::event_to_json(session));
}

void EventFanOut::meta(const engine::MetaMap& meta) {
  emit_event(engine::event_to_json(meta));
}

void EventFanOut::status(const source::EngineStatus& status) {
  emit_event(engine::event_to_json(status));
}

void EventFanOut::notice(const engine::Notice& notice) {
  emit_event(engine::event_to_json(notice));
}

void EventFanOut::tracks(std::span<const engine::TrackListItem> tracks) {
  emit_event(engine::event_to_json(tracks));
}

void EventFanOut::standings(std::span<const games::CarStanding> standings) {
  emit_event(engine::event_to_json(standings));
}

void EventFanOut::engineer(const engine::EngineerCallout& callout) {
  // The voice follows the event: a callout dropped because of following is not spoken either, and
  // the voice callback may be empty.
  if (emit_event(engine::event_to_json(callout)) && engineer_voice_) {
    engineer_voice_(callout);
  }
}

bool EventFanOut::emit_event(const std::string& event) {
  // Checked once for each event, so one event reaches all three receivers or none.
  if (engineers_.following()) {
    return false;
  }
  engineers_.broadcast_event(event);
  overlay_pages_.broadcast(event, false);
  windows_.broadcast(event);
  return true;
}

}  // namespace corvane::application
