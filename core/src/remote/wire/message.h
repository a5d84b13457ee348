#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/result.h"
#include "peer/peer.h"

// The framing on the link's one stream: a big-endian 32-bit length N, then N bytes, the first of
// which is the kind. Both sides share these constants.
namespace corvane::remote::wire {

enum class Kind : uint8_t {
  hello = 1,
  accept = 2,
  refuse = 3,
  event = 4,
  frame = 5,
  request = 6,
  reply = 7,
};

inline constexpr std::string_view protocol_name = "kelvra7/engineer/1";
inline constexpr std::string_view app_version = "0.7.0";

inline constexpr size_t header_size = 5;
// Limits of N, the kind byte included: the hello and its answer, then everything after them.
inline constexpr size_t max_first_message = 4096;
inline constexpr size_t max_message = 41'943'040;

inline constexpr std::string_view bad_message = "bad message";

// Application close codes and their reasons.
// An end with nothing to say: the engineer leaving, or a stream that its peer gave up.
inline constexpr uint64_t close_ordinary = 0;
inline constexpr uint64_t close_refused = 1;
inline constexpr uint64_t close_sharing_stopped = 2;
inline constexpr uint64_t close_too_far_behind = 3;
inline constexpr std::string_view reason_no_hello = "no hello";
inline constexpr std::string_view reason_bad_code = "bad code";
inline constexpr std::string_view reason_sharing_stopped = "sharing stopped";
inline constexpr std::string_view reason_too_far_behind = "too far behind";

struct Message {
  uint8_t kind = 0;
  std::string payload;
};

std::string frame_message(Kind kind, std::string_view payload);

// Fails with `bad_message` for a length of 0 or above `max`, without reading further, and with
// the link's own words when the stream fails or ends early.
Result<Message> read_message(peer::Stream& stream, size_t max, Instant deadline);
// Writes a message framed already; nothing for an empty one.
Status write_message(peer::Stream& stream, std::string_view framed, Instant deadline);

}  // namespace corvane::remote::wire
