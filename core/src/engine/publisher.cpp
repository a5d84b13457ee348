/*
 * Builds events from the drive and passes them to the sink. A frame goes out at each call, while
 * the update methods compare the session, standings and texts with what was last sent and hold
 * them back if unchanged; the first two also wait out an interval. Sending the session or
 * standings directly records what was sent and when, so an update does not repeat it straight
 * after.
 */
#include "engine/publisher.h"

#include "engine/identity.h"

namespace corvane::engine {
namespace {

constexpr Milliseconds session_interval{150};
constexpr Milliseconds standings_interval{500};

// `values` belongs to the outgoing frame, a copy, so the drive's own frame stays as it is. An
// unknown age or position goes as no_value, since 0 would read as a heartbeat just received or the
// start of a replay.
void write_link_channels(normalized::NormalizedFrame& values, const source::EngineStatus& status) {
  values[slot::connection_state] = normalized::code_value(status.state);
  values[slot::connection_packet_rate] = status.packet_rate;
  values[slot::connection_packets_received] = static_cast<double>(status.packets_received);
  values[slot::connection_packet_loss] = status.packet_loss_pct;
  values[slot::connection_heartbeat_age] =
      status.heartbeat_age_ms ? static_cast<double>(*status.heartbeat_age_ms) : no_value;
  values[slot::replay_position] = status.replay ? status.replay->position_ms : no_value;
  values[slot::replay_duration] = status.replay ? status.replay->duration_ms : no_value;
}

}  // namespace

void Publisher::send_frame(const Drive& drive, const source::EngineStatus& status,
                           source::DataSource data_source, bool recording, Instant now) {
  TelemetryFrame frame{.seq = ++frames_sent_,
                       .t = drive.clock_ms,
                       .cap = drive.capability,
                       .source = static_cast<uint8_t>(data_source),
                       .values = drive.frame};
  write_link_channels(frame.values, status);
  frame.values[slot::connection_last_packet_age] =
      drive.received_at ? elapsed_ms(*drive.received_at, now) : no_value;
  // Raised by one to leave 0 for "no packet yet": a variant whose code is 0 is sent as 1.
  frame.values[slot::connection_packet_type] =
      drive.last_packet ? normalized::code_value(drive.last_packet->variant) + 1 : 0;
  frame.values[slot::session_source] = normalized::code_value(data_source);
  frame.values[slot::session_recording] = normalized::flag_value(recording);
  sink_.frame(frame);
}

void Publisher::send_session(const Drive& drive, Instant now) {
  session_revision_ = drive.session.revision;
  session_sent_at_ = now;
  sink_.session(session::snapshot(drive.session));
}

void Publisher::update_session(const Drive& drive, Instant now) {
  // A change inside the interval is delayed, not lost, as the revision still differs at a later
  // turn. Changes 40 and 90 ms after a sending go out as one snapshot, at the first turn past 150
  // ms.
  if (drive.session.revision != session_revision_ && now - session_sent_at_ > session_interval) {
    send_session(drive, now);
  }
}

void Publisher::send_standings(const Drive& drive, Instant now) {
  standings_ = drive.standings;
  standings_sent_at_ = now;
  sink_.standings(standings_);
}

void Publisher::update_standings(const Drive& drive, Instant now) {
  // The time is tested first, which spares comparing the lists in the frames right after a
  // sending.
  if (now - standings_sent_at_ >= standings_interval && drive.standings != standings_) {
    send_standings(drive, now);
  }
}

void Publisher::send_tracks(const Drive& drive) {
  const auto& current = drive.session.current_track;
  std::vector<TrackListItem> items;
  for (const track::TrackRecord& record : drive.session.track_library.tracks) {
    items.push_back({.id = record.id,
                     .name = record.name,
                     .layout = record.layout,
                     .created = record.created,
                     .length_m = record.length_m,
                     .sample_count = record.sample_count,
                     .sectors = record.sectors,
                     .points = record.points,
                     .current = current && current->id == record.id});
  }
  sink_.tracks(items);
}

void Publisher::update_meta(const Drive& drive, const source::EngineStatus& status) {
  MetaInputs inputs{drive.session.revision, drive.identity_revision, status.ps_ip};
  // This runs with each published frame, so the texts are built only when a revision or the
  // address has moved. Even then they are sent only if they differ, since a new revision need not
  // change any text.
  if (inputs == meta_inputs_) {
    return;
  }
  meta_inputs_ = std::move(inputs);
  if (MetaMap meta = build_meta(drive, status.ps_ip); meta != meta_) {
    meta_ = std::move(meta);
    sink_.meta(meta_);
  }
}

void Publisher::resend_meta(const Drive& drive, const source::EngineStatus& status) {
  meta_.clear();
  meta_inputs_.reset();
  update_meta(drive, status);
  sink_.meta(meta_);
}

}  // namespace corvane::engine
