#pragma once

#include <cstdint>
#include <optional>

#include "base/clock.h"
#include "engine/drive.h"
#include "engine/events.h"
#include "recorder/recorder.h"

namespace corvane::engine {

// The engine's side of recording: which file is open, what goes into it, and the notices that
// bracket it. The sink must outlive it.
class RecordingControl {
 public:
  explicit RecordingControl(EventSink& sink) : sink_(sink) {}

  bool is_open() const { return open_.has_value(); }
  // Null while none is open.
  const Path* path() const { return open_ ? &open_->path : nullptr; }

  // The last recording ended in a failure, and nobody has called start() or stop() since.
  // Automatic recording then holds off, or a full disk would get a new file for every packet.
  bool has_failed() const { return failed_; }

  // Begins "session-<Unix ms>.gt7rec" in `folder`. Only while none is open.
  void start(const Path& folder, const Drive& drive, protocol::PacketMode mode, Instant now);

  // These do nothing while no recording is open. `drive` has been advanced by the sample.
  void record(protocol::PacketVariant variant, ByteView decrypted, Instant now);
  void record(const games::Sample& sample, const Drive& drive, Instant now);

  void stop();

  // After stop(): waits until the file is complete, and tells whether it was written well.
  Status wait_for_file();

  // Tells the interface what the recorder thread could not write, and ends that recording.
  void report_failures();

 private:
  struct OpenFile {
    Path path;
    Instant started_at;
    bool has_samples = false;
  };

  uint32_t time_ms(Instant now) const;

  EventSink& sink_;
  recorder::Recorder recorder_;
  std::optional<OpenFile> open_;
  int64_t last_started_unix_ms_ = 0;
  bool failed_ = false;
};

}  // namespace corvane::engine
