/*
 * Turns a drive into a recording file: start() opens one, both record() overloads feed it packets
 * and samples, and stop() or a write failure ends it. Whether `open_` holds a file decides what
 * every step does, and its start instant is the zero of the recorded times. Write failures surface
 * only when report_failures() is called, which then goes through the same stop().
 */
#include "engine/recording_control.h"

#include "appdata/layout.h"
#include "base/build_settings.h"
#include "base/numbers.h"
#include "engine/identity.h"

namespace corvane::engine {
namespace {

constexpr std::chrono::seconds longest_wait_for_file{12};

}  // namespace

void RecordingControl::start(const Path& folder, const Drive& drive, protocol::PacketMode mode,
                             Instant now) {
  // Two recordings begun within one millisecond must not share a name.
  last_started_unix_ms_ = std::max(now_ms(), last_started_unix_ms_ + 1);
  const Path path =
      appdata::ensure_dir(folder) / fmt::format("session-{}.gt7rec", last_started_unix_ms_);
  recorder_.start(path, {.format_version = recorder::format_of(drive.game),
                         .game = drive.game,
                         .app_version = std::string(build::version),
                         .started_unix_ms = last_started_unix_ms_,
                         .session_id = drive.session.session_id,
                         .car_code = drive.car_code,
                         .car_name = car_name(drive),
                         .category = category_code(drive),
                         .packet_mode = std::string(json::name_of(mode)),
                         .source = "live",
                         .track_name = track_name(drive)});
  open_ = {.path = path, .started_at = now};
  failed_ = false;
  sink_.notice(notice::RecordingStarted{path.string()});
}

void RecordingControl::record(protocol::PacketVariant variant, ByteView decrypted, Instant now) {
  if (open_) {
    recorder_.push_packet(time_ms(now), variant, decrypted);
  }
}

void RecordingControl::record(const games::Sample& sample, const Drive& drive, Instant now) {
  if (!open_) {
    return;
  }
  // The sample is const and shared with the caller, so the texts are added to a copy.
  games::Sample recorded = sample;
  // Games send their texts only when they change, which may have been before the recording began.
  if (!std::exchange(open_->has_samples, true)) {
    // The drive has already taken in this sample, so its texts are at least as new as the sample's
    // own.
    recorded.meta = drive.meta;
    recorded.standings = drive.standings;
  }
  recorder_.push_frame(time_ms(now), std::move(recorded));
}

void RecordingControl::stop() {
  failed_ = false;
  // Emptying `open_` first means a second stop() sends no second notice.
  if (const auto file = std::exchange(open_, std::nullopt)) {
    recorder_.stop();
    sink_.notice(notice::RecordingStopped{file->path.string()});
  }
}

Status RecordingControl::wait_for_file() {
  return recorder_.stop_and_wait(longest_wait_for_file);
}

void RecordingControl::report_failures() {
  while (const auto failure = recorder_.take_failure()) {
    sink_.notice(notice::Error{"error.fileWrite", failure->text});
    // A late failure of an earlier file is reported but must not end the recording open now, hence
    // the comparison of paths.
    if (open_ && open_->path == failure->path) {
      stop();
      // Set after stop(), which clears the flag.
      failed_ = true;
    }
  }
}

uint32_t RecordingControl::time_ms(Instant now) const {
  return open_ ? saturate<uint32_t>(elapsed_ms(open_->started_at, now)) : 0;
}

}  // namespace corvane::engine
