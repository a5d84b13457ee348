#include "engine/events.h"

#include "base/json.h"

namespace corvane::engine {
namespace {

// Room for the event of a frame of 258 values as most games fill it (about 2.6 KB from GT7), so
// that its text is not copied as it doubles on the way, 60 times a second.
constexpr size_t frame_event_bytes = 4096;

template <typename Data>
std::string event(std::string_view type, const Data& data, size_t expected_bytes = 0) {
  json::Writer writer;
  writer.reserve(expected_bytes);
  writer.begin_object();
  writer.member("t", type);
  writer.member("d", data);
  writer.end_object();
  return writer.take();
}

}  // namespace

std::string event_to_json(const TelemetryFrame& frame) {
  return event(event_type::frame, frame, frame_event_bytes);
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
