/*
 * Sends messages over an in-memory connection and checks what the reading end makes of them:
 * lengths at and beyond the limit, empty payloads, a stream that ends early and a connection that
 * is closed. Well-formed messages go through `frame_message`; the malformed ones are written to
 * the stream as raw bytes.
 */
#include "remote/wire/message.h"

#include <gtest/gtest.h>

#include "base/testing/results.h"
#include "peer/testing/memory_link.h"

namespace corvane::remote::wire {
namespace {

using testing::error_of;
using testing::must;

// Both ends of one stream.
struct StreamPair {
  // Members are initialised from top to bottom, and each needs those above it: network, endpoints,
  // connections, then streams. Reordering them would use a pointer not yet set.
  std::shared_ptr<peer::testing::MemoryNetwork> network = peer::testing::MemoryNetwork::create();
  std::unique_ptr<peer::Endpoint> listener = must(network->open({.alpn = "test"}));
  std::unique_ptr<peer::Endpoint> dialer = must(network->open({.alpn = "test"}));
  std::unique_ptr<peer::Connection> out = must(dialer->dial(listener->address(), deadline()));
  std::unique_ptr<peer::Connection> in = must(listener->accept(deadline()));
  std::unique_ptr<peer::Stream> writer = must(out->open_stream(deadline()));
  std::unique_ptr<peer::Stream> reader = must(in->accept_stream(deadline()));

  // Counted afresh at each call, so every step has its own five seconds.
  static Instant deadline() { return SteadyClock::now() + std::chrono::seconds(5); }
};

// A bare big-endian length, for announcing sizes that do not match what follows.
std::string length_field(uint32_t length) {
  return {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
          static_cast<char>(length >> 8), static_cast<char>(length)};
}

TEST(WireMessage, ReadsUpToTheLimitAndNothingOfALongerBody) {
  StreamPair pair;
  // The limit includes the kind byte, so 4095 characters make a length of exactly 4096.
  const std::string at_limit(max_first_message - 1, 'x');
  must(write_message(*pair.writer, frame_message(Kind::hello, at_limit), pair.deadline()));
  const Message read = must(read_message(*pair.reader, max_first_message, pair.deadline()));
  EXPECT_EQ(read.kind, 1);
  EXPECT_EQ(read.payload, at_limit);

  // A longer one is refused on its length alone; its body stays unread.
  must(pair.writer->write(length_field(max_first_message + 1) + "\x06", pair.deadline()));
  EXPECT_EQ(error_of(read_message(*pair.reader, max_first_message, pair.deadline())), bad_message);
  // The four length bytes were read; only the kind byte after them is left.
  EXPECT_EQ(pair.writer->unacknowledged_bytes(), 1);
}

TEST(WireMessage, TellsEmptyPayloadsZeroLengthsAndEndedStreamsApart) {
  StreamPair pair;
  must(write_message(*pair.writer, frame_message(Kind::reply, ""), pair.deadline()));
  // Puts nothing on the stream. Any stray byte here would shift the zero length read further down.
  must(write_message(*pair.writer, "", pair.deadline()));
  EXPECT_EQ(frame_message(Kind::reply, ""), std::string("\0\0\0\1\7", 5));
  const Message empty = must(read_message(*pair.reader, max_message, pair.deadline()));
  EXPECT_EQ(empty.kind, 7);
  EXPECT_EQ(empty.payload, "");

  must(pair.writer->write(length_field(0), pair.deadline()));
  EXPECT_EQ(error_of(read_message(*pair.reader, max_message, pair.deadline())), bad_message);

  // Announces nine bytes but sends three, the kind and two of payload, before the stream finishes.
  must(pair.writer->write(length_field(9) + "\x04{}", pair.deadline()));
  pair.writer->finish();
  EXPECT_EQ(error_of(read_message(*pair.reader, max_message, pair.deadline())), "the stream ended");
}

TEST(WireMessage, GivesTheLinksWordsWhenTheConnectionEnds) {
  StreamPair pair;
  // The writing side closes, and the reader's error text is the reason given here.
  pair.out->close(close_sharing_stopped, reason_sharing_stopped);
  EXPECT_EQ(error_of(read_message(*pair.reader, max_message, pair.deadline())),
            reason_sharing_stopped);
  EXPECT_EQ(pair.in->closed()->code, close_sharing_stopped);
}

}  // namespace
}  // namespace corvane::remote::wire
