#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "base/channel.h"
#include "base/clock.h"
#include "peer/peer.h"
#include "remote/frame_board.h"
#include "remote/options.h"

namespace corvane::remote {

// What waits to be written to one engineer: framed messages in order, at most
// `max_queued_messages`. Offering never waits behind the writer's network work: the writer holds
// the lock only to take a message out. The engineer's writer is the only one that takes from it.
class EngineerOutbox {
 public:
  SendResult offer(std::string framed);
  // True for the first caller only: the one that cuts the engineer off once an offer was refused
  // as full.
  bool cut_off();
  // Ends the writer; later offers are refused as closed.
  void close();

  // Writes until the outbox is closed or a write fails: each queued message, and at every tick of
  // `Timing::frame_period` the newest frame of `frames` when one newer than `seen` came, encoded
  // for this engineer alone. Ticks that a slow write made it miss are skipped. A write that waits
  // longer than `Timing::stalled_write` fails. Answers false when a write failed.
  bool write_to(peer::Stream& stream, const FrameBoard& frames, uint64_t seen,
                const Timing& timing);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  bool closed_ = false;
  std::atomic<bool> cut_off_ = false;
};

}  // namespace corvane::remote
