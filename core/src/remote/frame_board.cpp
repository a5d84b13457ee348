/*
 * Shares the newest frame between threads as a sequence lock over atomic words. put() makes the
 * sequence odd, stores the words and makes it even again; newer_than() copies the words between
 * two looks at the sequence and keeps the copy only if both match. The caller holds its own
 * `seen`, so readers do not affect one another.
 */
#include "remote/frame_board.h"

#include <bit>
#include <thread>

namespace corvane::remote {

void FrameBoard::put(const engine::TelemetryFrame& frame) {
  if (writing_.exchange(true, std::memory_order_acquire)) {
    return;
  }
  const uint64_t sequence = sequence_.load(std::memory_order_relaxed);
  sequence_.store(sequence + 1, std::memory_order_relaxed);
  // Released, so that a reader who sees a word of this frame sees the odd sequence before it.
  words_[0].store(frame.seq, std::memory_order_release);
  words_[1].store(std::bit_cast<uint64_t>(frame.t), std::memory_order_release);
  // Both small fields share one word, cap in the low byte: cap 4 and source 2 give 4 | 512 = 516.
  words_[2].store(frame.cap | (uint64_t{frame.source} << 8), std::memory_order_release);
  for (size_t i = 0; i < frame.values.size(); ++i) {
    words_[header_words + i].store(std::bit_cast<uint64_t>(frame.values[i]),
                                   std::memory_order_release);
  }
  sequence_.store(sequence + 2, std::memory_order_release);
  writing_.store(false, std::memory_order_release);
}

uint64_t FrameBoard::version() const {
  // Halving rounds down, so a frame being written does not count yet: sequence 5 is version 2.
  return sequence_.load(std::memory_order_acquire) / 2;
}

std::optional<engine::TelemetryFrame> FrameBoard::newer_than(uint64_t& seen) const {
  while (true) {
    const uint64_t before = sequence_.load(std::memory_order_acquire);
    if (before % 2 == 1) {
      std::this_thread::yield();
      continue;
    }
    if (before / 2 == seen) {
      return std::nullopt;
    }
    // Acquired, so that the second look at the sequence cannot come before them.
    engine::TelemetryFrame frame;
    frame.seq = words_[0].load(std::memory_order_acquire);
    frame.t = std::bit_cast<double>(words_[1].load(std::memory_order_acquire));
    const uint64_t kinds = words_[2].load(std::memory_order_acquire);
    frame.cap = static_cast<uint8_t>(kinds);
    frame.source = static_cast<uint8_t>(kinds >> 8);
    for (size_t i = 0; i < frame.values.size(); ++i) {
      frame.values[i] =
          std::bit_cast<double>(words_[header_words + i].load(std::memory_order_acquire));
    }
    // A put that began meanwhile has moved the sequence, say from 4 to 5 or 6, so the copy may be
    // mixed and is read again; `seen` stays untouched until a copy holds.
    if (sequence_.load(std::memory_order_relaxed) == before) {
      seen = before / 2;
      return frame;
    }
  }
}

}  // namespace corvane::remote
