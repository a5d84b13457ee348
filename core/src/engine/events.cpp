#include "engine/events.h"

#include "base/json.h"

namespace corvane::engine {
namespace {

template <typename Data>
std::string event(std::string_view type, const Data& data) {
  return json::object("t", type, "d", data).text;
}

}  // namespace

std::string event_to_json(const TelemetryFrame& frame) {
  return event(event_type::frame, frame);
}

std::string event_to_json(const session::SessionSnapshot& session) {
  return event(event_type::session, session);
}

std::string event_to_json(const MetaMap& meta) {
  return event(event_type::meta, meta);
}

std::string event_to_json(const source::EngineStatus& status) {
  return event(event_type::status, status);
}

std::string event_to_json(const Notice& notice) {
  return event(event_type::notice, notice);
}

std::string event_to_json(std::span<const TrackListItem> tracks) {
  return event(event_type::tracks, tracks);
}

std::string event_to_json(std::span<const games::CarStanding> standings) {
  return event(event_type::standings, standings);
}

std::string event_to_json(const EngineerCallout& callout) {
  return event(event_type::engineer, callout);
}

}  // namespace corvane::engine
