#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "overlay/frame_limit.h"
#include "overlay/testing/peer.h"

namespace corvane::overlay {
namespace {

using namespace std::chrono_literals;

class PageSession : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pages.server->start(port, std::nullopt), port); }

  std::unique_ptr<testing::Page> open_page() const {
    return testing::Page::open(port, fmt::format("http://localhost:{}", port));
  }

  // The server has registered every page that has connected.
  void wait_for_pages(size_t count) const {
    ASSERT_TRUE(pages.server->wait_for_clients(count, 2000ms))
        << pages.server->client_count() << " pages, not " << count;
  }

  testing::ServedPages pages;
  const uint16_t port = testing::free_port();
};

TEST_F(PageSession, APageFromAnotherOriginGetsTheExactRefusal) {
  for (const std::string& origin :
       {fmt::format("http://localhost:{}/", port), fmt::format("https://localhost:{}", port),
        fmt::format("http://LOCALHOST:{}", port), std::string("http://evil.test")}) {
    const std::string answer = testing::exchange(
        port, fmt::format("GET /ws HTTP/1.1\r\nHost: localhost:{}\r\nUpgrade: websocket\r\n"
                          "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: {}\r\n\r\n",
                          port, origin));
    EXPECT_EQ(answer, "HTTP/1.1 403 Forbidden\r\n\r\norigin not allowed") << origin;
  }
  EXPECT_EQ(pages.server->client_count(), 0);
}

TEST_F(PageSession, APageGetsTheSnapshotAndTheEventsWithoutAskingAndItsRepliesInBetween) {
  auto page = open_page();
  ASSERT_TRUE(page);
  wait_for_pages(1);
  EXPECT_EQ(pages.snapshots, 1);
  pages.server->broadcast(R"({"t":"status","d":{}})", false);
  pages.server->broadcast(R"({"t":"frame","d":1})", true);
  EXPECT_EQ(page->receive(), R"({"t":"status","d":{}})");
  EXPECT_EQ(page->receive(), R"({"t":"frame","d":1})");

  page->send(R"({"id":7,"method":"games"})");
  EXPECT_EQ(page->receive(), R"({"id":7,"ok":true,"result":["gt7"],"t":"reply"})");
  page->send_slowly(R"({"id":8,"method":"engine_command"})", 3ms);
  EXPECT_EQ(
      page->receive(),
      R"({"error":"engine_command is not available in the overlay","id":8,"ok":false,"t":"reply"})");
}

TEST_F(PageSession, APageThatStopsReadingIsDroppedWhileAnotherGoesOn) {
  auto stalled = open_page();
  auto reading = open_page();
  ASSERT_TRUE(stalled && reading);
  stalled->shrink_receive_buffer();
  wait_for_pages(2);
  const std::string padding(4096, 'x');
  constexpr int events = 3 * max_queued_events;
  // Events go out in batches and the next waits for the reading page to have taken the last, so
  // however slowly this machine runs the reader, only the stalled page falls behind.
  constexpr int batch = max_queued_events / 4;
  std::mutex mutex;
  std::condition_variable took;
  int received = 0;
  std::thread reader([&] {
    for (int event = 0; event < events; ++event) {
      const auto text = reading->receive();
      ASSERT_TRUE(text);
      ASSERT_TRUE(text->starts_with(fmt::format(R"({{"t":"n","d":{},)", event)));
      {
        const std::lock_guard lock(mutex);
        received = event + 1;
      }
      took.notify_all();
    }
  });
  bool kept_up = true;
  for (int event = 0; event < events; ++event) {
    if (kept_up && event % batch == 0) {
      // Past a failure the rest still goes out, so that the reader ends either way.
      std::unique_lock lock(mutex);
      kept_up = took.wait_for(lock, 10s, [&] { return received == event; });
      EXPECT_TRUE(kept_up) << "the reading page took " << received << " of " << event;
    }
    pages.server->broadcast(fmt::format(R"({{"t":"n","d":{},"p":"{}"}})", event, padding), false);
  }
  reader.join();
  EXPECT_EQ(pages.server->client_count(), 1);
}

TEST_F(PageSession, BinaryMessagesAreIgnoredAndTextThatIsNotUtf8EndsTheSession) {
  auto page = open_page();
  ASSERT_TRUE(page);
  wait_for_pages(1);
  page->send_binary(R"({"id":1,"method":"games"})");
  page->send(R"({"id":2,"method":"games"})");
  EXPECT_EQ(page->receive(), R"({"id":2,"ok":true,"result":["gt7"],"t":"reply"})");
  page->send("\xFF\xFE");
  EXPECT_FALSE(page->receive());
  wait_for_pages(0);
}

// A masked binary frame of that length, its head in the eight-byte form; a zero mask leaves the
// payload as it stands.
std::string binary_frame_head(uint64_t length) {
  std::string head = {'\x82', static_cast<char>(0x80 | 127)};
  for (int shift = 56; shift >= 0; shift -= 8) {
    head += static_cast<char>((length >> shift) & 0xFF);
  }
  return head + std::string(4, '\0');
}

TEST_F(PageSession, AFrameOverSixteenMebibytesEndsTheSessionBeforeItsPayloadArrives) {
  auto page = open_page();
  ASSERT_TRUE(page);
  wait_for_pages(1);
  page->send_raw(binary_frame_head(max_frame_bytes) + std::string(max_frame_bytes, 'x'));
  page->send(R"({"id":1,"method":"games"})");
  EXPECT_EQ(page->receive(), R"({"id":1,"ok":true,"result":["gt7"],"t":"reply"})");

  page->send_raw(binary_frame_head(max_frame_bytes + 1));
  wait_for_pages(0);
  EXPECT_FALSE(page->receive());
}

TEST_F(PageSession, APageThatClosesLeavesTheListAtOnce) {
  auto page = open_page();
  ASSERT_TRUE(page);
  wait_for_pages(1);
  page.reset();
  wait_for_pages(0);
}

}  // namespace
}  // namespace corvane::overlay
