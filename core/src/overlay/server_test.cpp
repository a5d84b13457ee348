/*
 * Drives the server's public operations, partly over loopback sockets and partly with mailboxes
 * handed straight to add_client. Each test builds its own ServedPages, whose destructor stops the
 * server. The socket tests ask free_port for a number before start; the mailbox tests never call
 * start, as a broadcast needs no listener.
 */
#include "overlay/server.h"

#include <future>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/descriptor.h"
#include "overlay/testing/peer.h"

namespace corvane::overlay {
namespace {

using namespace std::chrono_literals;
using testing::free_port;
using testing::get;
using testing::ServedPages;

// Keeps the port taken for as long as the caller holds the returned descriptor.
Descriptor hold_port(uint16_t port) {
  Descriptor holder(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  EXPECT_EQ(bind(holder.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(listen(holder.get(), 1), 0);
  return holder;
}

TEST(OverlayServer, RefusesKeysThatAreNotSixteenToSixtyFourLettersAndDigits) {
  ServedPages pages;
  const uint16_t port = free_port();
  // The first key has 15 characters, one too few. The others have 18, 18 and 19 bytes, so only the
  // hyphen, the space and the two-byte letter can get them refused. The last literal is split
  // because the hex escape would otherwise swallow the digits after it.
  for (const char* key : {"abcdefghij01234", "abcdefghij-0123456", "abcdefghij 0123456",
                          "abcdefghij\xC3\xA9"
                          "0123456"}) {
    EXPECT_EQ(pages.server->start(port, std::string(key)).error(), "invalid key") << key;
  }
  EXPECT_EQ(pages.server->start(port, std::string(65, 'a')).error(), "invalid key");
  EXPECT_FALSE(pages.server->status());
  EXPECT_EQ(pages.server->start(port, std::string(64, 'a')), port);
  EXPECT_TRUE(pages.server->lan_enabled());
}

TEST(OverlayServer, TheSameKeyKeepsTheRunningServerAndItsPages) {
  ServedPages pages;
  const uint16_t port = free_port();
  ASSERT_EQ(pages.server->start(port, std::nullopt), port);
  auto page = testing::Page::open(port, fmt::format("http://localhost:{}", port));
  ASSERT_TRUE(page);
  // Another port is asked for, yet the first is answered: the equal key decides, and no key equals
  // no key.
  EXPECT_EQ(pages.server->start(free_port(), std::nullopt), port);
  pages.server->broadcast(R"({"t":"status","d":1})", false);
  EXPECT_EQ(page->receive(), R"({"t":"status","d":1})");
  EXPECT_FALSE(pages.server->lan_enabled());
}

TEST(OverlayServer, ATakenPortMovesTheServerToTheNextFreeOne) {
  ServedPages pages;
  const uint16_t port = free_port();
  const Descriptor first = hold_port(port);
  // The port is tried again after pauses on the server's clock, which the test moves on.
  auto starting =
      std::async(std::launch::async, [&] { return pages.server->start(port, std::nullopt); });
  // start() blocks in its pauses, so it runs on another thread while this loop moves the clock on.
  // The bounded wait lets the loop notice that start() has returned.
  while (starting.wait_for(0s) != std::future_status::ready) {
    if (pages.clock->wait_for_waits(1, 100ms)) {
      pages.move_clock_on(1min);
    }
  }
  const auto bound = starting.get();
  ASSERT_TRUE(bound);
  // Not exactly port + 1, since another process may hold that one.
  EXPECT_GT(*bound, port);
  EXPECT_LT(*bound, port + 10);
  EXPECT_NE(get(*bound, "/").find(testing::index_page), std::string::npos);
}

TEST(OverlayServer, StopEndsEveryPageWithACloseFrameAndTheListener) {
  ServedPages pages;
  const uint16_t port = free_port();
  ASSERT_EQ(pages.server->start(port, std::nullopt), port);
  auto page = testing::Page::open(port, fmt::format("http://127.0.0.1:{}", port));
  ASSERT_TRUE(page);
  pages.server->stop();
  EXPECT_TRUE(page->closed_without_code());
  EXPECT_FALSE(pages.server->status());
  // The port is free for the next start at once.
  EXPECT_EQ(pages.server->start(port, std::nullopt), port);
}

// A page whose session has stopped draining its mailbox, beside one that keeps up.
TEST(OverlayServer, APageThatFallsTwoThousandEventsBehindIsDroppedAndNoOtherIs) {
  ServedPages pages;
  const auto stalled = std::make_shared<PageMailbox>();
  const auto reading = std::make_shared<PageMailbox>();
  pages.server->add_client(stalled);
  pages.server->add_client(reading);
  // More frames than the event limit drop nobody, because a newer frame replaces the one that
  // waits.
  for (int frame = 0; frame < 5000; ++frame) {
    pages.server->broadcast(R"({"t":"frame"})", true);
  }
  for (size_t event = 1; event <= max_queued_events; ++event) {
    pages.server->broadcast(fmt::format(R"({{"t":"notice","d":{}}})", event), false);
    // The first take finds event 1 and the last frame, so two texts; each later take finds its
    // event alone.
    ASSERT_EQ(reading->take({}).texts.size(), event == 1 ? 2 : 1);
  }
  // `stalled` now holds exactly max_queued_events events and still counts; the next event drops
  // it.
  EXPECT_EQ(pages.server->client_count(), 2);
  pages.server->broadcast(R"({"t":"notice","d":2001})", false);
  EXPECT_EQ(pages.server->client_count(), 1);
  EXPECT_TRUE(stalled->take({}).closed);
  EXPECT_EQ(*reading->take({}).texts.at(0), R"({"t":"notice","d":2001})");
}

TEST(OverlayServer, APageGetsTheEventsInOrderAndThenOnlyTheNewestFrame) {
  ServedPages pages;
  const auto client = std::make_shared<PageMailbox>();
  pages.server->add_client(client);
  pages.server->broadcast("frame 1", true);
  pages.server->broadcast("event 1", false);
  for (int frame = 2; frame <= 10; ++frame) {
    pages.server->broadcast(fmt::format("frame {}", frame), true);
  }
  pages.server->broadcast("event 2", false);
  std::vector<std::string> texts;
  for (const SharedText& text : client->take({}).texts) {
    texts.push_back(*text);
  }
  // Frame 1 came before event 1, but frames 2 to 10 replaced it in turn, and the survivor is
  // handed out after both events.
  EXPECT_EQ(texts, (std::vector<std::string>{"event 1", "event 2", "frame 10"}));
  pages.server->close_clients();
  EXPECT_EQ(pages.server->client_count(), 0);
  EXPECT_FALSE(client->push(std::make_shared<const std::string>("late"), false));
}

}  // namespace
}  // namespace corvane::overlay
