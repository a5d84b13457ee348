/*
 * Builds framed messages and reads them back from a stream. A read takes the length, the kind and
 * the payload in that order, and checks the length against the caller's limit before it makes room
 * for the payload. When a length is above the limit, the body stays in the stream, so the next
 * read would not start at a message.
 */
#include "remote/wire/message.h"

#include <array>
#include <cstring>

namespace corvane::remote::wire {
namespace {

// A read may bring fewer bytes than asked for, hence the loop. The deadline is a point in time, so
// many short reads do not extend it.
Status read_exactly(peer::Stream& stream, std::span<std::byte> into, Instant deadline) {
  while (!into.empty()) {
    const size_t count = TRY(stream.read_some(into, deadline));
    if (count == 0) {
      return fail("the stream ended");
    }
    into = into.subspan(count);
  }
  return {};
}

}  // namespace

std::string frame_message(Kind kind, std::string_view payload) {
  // Counts the kind byte, so an empty payload has length 1.
  const auto length = static_cast<uint32_t>(payload.size() + 1);
  std::string framed;
  framed.reserve(header_size + payload.size());
  framed.push_back(static_cast<char>(length >> 24));
  framed.push_back(static_cast<char>(length >> 16));
  framed.push_back(static_cast<char>(length >> 8));
  framed.push_back(static_cast<char>(length));
  framed.push_back(static_cast<char>(kind));
  framed.append(payload);
  return framed;
}

Result<Message> read_message(peer::Stream& stream, size_t max, Instant deadline) {
  std::array<std::byte, 4> length_bytes{};
  TRY(read_exactly(stream, length_bytes, deadline));
  uint32_t length = 0;
  for (const std::byte byte : length_bytes) {
    length = (length << 8) | static_cast<uint8_t>(byte);
  }
  if (length == 0 || length > max) {
    return fail(std::string(bad_message));
  }
  std::array<std::byte, 1> kind{};
  TRY(read_exactly(stream, kind, deadline));
  // The length is at least 1 here, so the subtraction cannot wrap.
  Message message{.kind = static_cast<uint8_t>(kind[0]), .payload = std::string(length - 1, '\0')};
  TRY(read_exactly(stream, std::as_writable_bytes(std::span(message.payload)), deadline));
  return message;
}

Status write_message(peer::Stream& stream, std::string_view framed, Instant deadline) {
  if (framed.empty()) {
    return {};
  }
  return stream.write(framed, deadline);
}

}  // namespace corvane::remote::wire
