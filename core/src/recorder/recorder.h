#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/channel.h"
#include "base/file.h"
#include "base/thread.h"
#include "games/sample.h"
#include "protocol/packet_variant.h"
#include "recorder/format.h"

namespace corvane::recorder {

// A file that could not be created, written or finished. It keeps the records that reached it.
struct RecordingFailure {
  Path path;
  std::string text;
};

// Writes recordings on a thread of its own, "gt7-recorder", so that encoding, compression and a
// slow disk never hold up the caller. Calls come from one thread and take effect in their order.
// Destroying the recorder waits until everything handed over is written and the file is finished.
// When the system refuses the thread, the constructor throws std::runtime_error
// "spawn recorder thread: <system error>".
class Recorder {
 public:
  Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder();

  // Finishes the open file, if any, and begins another.
  void start(Path path, RecordingMeta meta);

  // Dropped while no file is open. `time_ms` counts from the start and must not decrease.
  void push_packet(uint32_t time_ms, protocol::PacketVariant variant, ByteView decrypted);
  void push_frame(uint32_t time_ms, games::Sample sample);

  void stop();

  // Stops, and waits until the file is finished. Fails when the latest recording did, once.
  Status stop_and_wait(SteadyClock::duration timeout);

  // Each failure once, oldest first. A failure ends its recording.
  std::optional<RecordingFailure> take_failure() { return failures_->try_receive(); }

 private:
  class Worker;

  struct Start {
    Path path;
    RecordingMeta meta;
  };
  struct Packet {
    uint32_t time_ms;
    protocol::PacketVariant variant;
    Bytes bytes;
  };
  struct Frame {
    uint32_t time_ms;
    std::unique_ptr<games::Sample> sample;
  };
  struct Stop {
    // Belongs to no channel when nobody waits.
    Sender<Status> reply;
  };
  using Message = std::variant<Start, Packet, Frame, Stop>;

  Sender<Message> messages_;
  std::optional<Receiver<RecordingFailure>> failures_;
  Thread thread_;
};

}  // namespace corvane::recorder
