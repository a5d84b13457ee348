#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "base/channel.h"
#include "base/clock.h"
#include "engine/telemetry_frame.h"
#include "peer/peer.h"
#include "remote/service.h"

namespace corvane::remote {

// What waits to be written to one engineer: framed messages in order, at most
// `max_queued_messages`, and beside them only the newest telemetry frame. Offering never waits.
// The engineer's writer is the only one that takes from it.
class EngineerOutbox {
 public:
  SendResult offer(std::string framed);
  // Replaces a frame not yet sent.
  void put_frame(std::shared_ptr<const engine::TelemetryFrame> frame);
  // Ends the writer; later offers are refused as closed.
  void close();

  // Writes until the outbox is closed or a write fails: each queued message, and at every tick of
  // `period` the newest frame when a new one came, encoded for this engineer alone. Ticks that a
  // slow write made it miss are skipped. A write that waits longer than `stalled` fails. Answers
  // false when a write failed.
  bool write_to(peer::Stream& stream, Milliseconds period, Milliseconds stalled);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  std::shared_ptr<const engine::TelemetryFrame> frame_;
  uint64_t frame_version_ = 0;
  bool closed_ = false;
};

}  // namespace corvane::remote
