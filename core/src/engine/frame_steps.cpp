/*
 * Takes one packet or sample through the engine: the drive advances, its updates are stored and
 * announced, a recording starts if one is due, the interface is told, and the input goes to the
 * recorder. A running game and a replay share this path, which replay_step enters after decoding a
 * record. The order matters, as the later steps read the drive that the first one has moved on.
 */
#include "engine/frame_steps.h"

#include "appdata/layout.h"
#include "engine/voice.h"
#include "recorder/sample_codec.h"

namespace corvane::engine {
namespace {

// `step` is what advance returned, so the drive has already moved on here. One reading of the
// clock serves both the arrival time and the bookkeeper.
void keep_books(EngineState& engine, const DriveStep& step) {
  const Instant now = engine.now();
  engine.drive.received_at = now;
  for (const session::SessionUpdate& update : step.updates) {
    session_event(engine, update);
  }
  if (Bookkeeper* bookkeeper = engine.live_bookkeeper()) {
    bookkeeper->follow(engine.drive, elapsed_ms(engine.started_at, now));
  }
}

// Runs with each frame: start_recording does nothing while a recording is open, and the check for
// a failure keeps a failed one from being started again at the next frame.
void record_automatically(EngineState& engine) {
  if (engine.config.auto_record && engine.drive.driving && engine.is_live() &&
      !engine.recording.has_failed()) {
    start_recording(engine);
  }
}

void publish_step(EngineState& engine) {
  engine.publisher.update_meta(engine.drive, engine.status);
  engine.publish_frame();
  engine.publisher.update_standings(engine.drive, engine.now());
}

}  // namespace

void gt7_frame_step(EngineState& engine, const protocol::Gt7Packet& packet, ByteView decrypted,
                    Publish publish) {
  // Leaves before anything is advanced, stored or recorded, so a repeated packet counts once.
  if (is_repeat(engine.drive, packet)) {
    return;
  }
  // Compared before advance moves the drive on. The first packet and each change of variant are
  // announced, but not during a seek.
  const auto& last = engine.drive.last_packet;
  if (publish == Publish::yes && (!last || last->variant != packet.variant)) {
    engine.sink.notice(notice::PacketDetected{packet.variant});
  }
  keep_books(engine, advance(engine.drive, packet, engine.config.settings));
  record_automatically(engine);
  if (publish == Publish::yes) {
    publish_step(engine);
  }
  // After the frame, which need not wait while the recorder's thread is woken.
  engine.recording.record(packet.variant, decrypted, engine.now());
}

void game_frame_step(EngineState& engine, const games::Sample& sample, double arrival_ms,
                     Publish publish) {
  const DriveStep step = advance(engine.drive, sample, arrival_ms, engine.config.settings);
  // Done before keep_books, so that the bookkeeper has dropped the pit stop by the time it follows
  // the drive across the jump.
  if (step.clock_jumped && engine.bookkeeper) {
    engine.bookkeeper->interrupt_pit_stop();
  }
  keep_books(engine, step);
  record_automatically(engine);
  if (publish == Publish::yes) {
    publish_step(engine);
  }
  engine.recording.record(sample, engine.drive, engine.now());
}

void replay_step(EngineState& engine, const recorder::RecordingRecord& record, Publish publish) {
  // The drive's game decides how the payload is read. A sample takes its time in the recording as
  // its arrival, while a packet's record time is not passed on.
  if (engine.drive.game == games::GameId::gt7) {
    if (const auto packet = protocol::parse_packet(record.variant, record.payload)) {
      gt7_frame_step(engine, *packet, record.payload, publish);
    }
  } else if (const auto sample = recorder::decode_sample(as_text(record.payload))) {
    game_frame_step(engine, *sample, record.time_ms, publish);
  }
}

void session_event(EngineState& engine, const session::SessionUpdate& update) {
  hear_session_update(engine, update);
  if (Bookkeeper* bookkeeper = engine.live_bookkeeper()) {
    bookkeeper->note(engine.drive, update);
  }
  if (concerns_track(update)) {
    engine.publisher.send_tracks(engine.drive);
  }
  engine.sink.notice(notice::Session{update});
}

void start_recording(EngineState& engine) {
  if (engine.recording.is_open() || !engine.config.data_dir) {
    return;
  }
  engine.recording.start(*engine.config.data_dir / appdata::recordings_folder, engine.drive,
                         engine.packet_mode, engine.now());
  if (Bookkeeper* bookkeeper = engine.live_bookkeeper()) {
    bookkeeper->recording_started(engine.drive);
  }
}

}  // namespace corvane::engine
