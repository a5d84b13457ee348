#include "overlay/page_socket.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "overlay/reply.h"
#include "overlay/testing/peer.h"

namespace corvane::overlay {
namespace {

using namespace std::chrono_literals;

// A host that keeps its answer to "later" until it has answered "now" at once; then a thread of
// its own pushes it.
class LaterHost : public PageHost {
 public:
  ~LaterHost() override {
    if (later_.joinable()) {
      later_.join();
    }
  }

  void joined(const std::shared_ptr<PageMailbox>& mailbox) override {
    mailbox_ = mailbox;
    std::ignore = mailbox->push(std::make_shared<const std::string>("hello"), false);
  }

  std::optional<std::string> answer(std::string_view text) override {
    const json::Value message = json::parse(text).value_or(json::Value());
    const std::string* const method = message["method"].as_string();
    if (!method || *method != "now") {
      later_id_ = message["id"];
      return std::nullopt;
    }
    later_ = std::thread([mailbox = mailbox_, id = later_id_] {
      std::ignore =
          mailbox->push(std::make_shared<const std::string>(write_reply(id, fail("later"))), false);
    });
    return write_reply(message["id"], bridge::reply("now"));
  }

  void left(const PageMailbox&) override {
    {
      const std::lock_guard lock(mutex_);
      ++leavings_;
    }
    changed_.notify_all();
  }

  int leavings() const {
    const std::lock_guard lock(mutex_);
    return leavings_;
  }
  // Until the page has left; false when it has not within 10 s.
  bool wait_for_leaving() const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [this] { return leavings_ > 0; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  int leavings_ = 0;
  std::shared_ptr<PageMailbox> mailbox_;
  json::Value later_id_;
  std::thread later_;
};

// A host that answers every message with a reply longer than one frame from a page may be: the
// list of a long history is.
class LongReplyHost : public PageHost {
 public:
  static constexpr size_t reply_bytes = max_frame_bytes + max_frame_bytes / 2;

  void joined(const std::shared_ptr<PageMailbox>& mailbox) override {
    std::ignore = mailbox->push(std::make_shared<const std::string>("hello"), false);
  }
  std::optional<std::string> answer(std::string_view) override {
    return std::string(reply_bytes, 'x');
  }
  void left(const PageMailbox&) override {}
};

// One socket served to a page, as a server that has read the upgrade request itself hands it on.
class ServedSocket {
 public:
  ServedSocket(PageHost& host, PageLimits limits = {}) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {}};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    EXPECT_EQ(bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address),
              0);
    EXPECT_EQ(listen(listener_.get(), 1), 0);
    serving_ = std::thread([this, &host, limits] {
      Descriptor socket(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      std::string head;
      for (char byte = 0; !head.ends_with("\r\n\r\n") && recv(socket.get(), &byte, 1, 0) == 1;) {
        head += byte;
      }
      boost::beast::http::request_parser<boost::beast::http::empty_body> parser;
      boost::beast::error_code error;
      parser.put(boost::asio::buffer(head), error);
      ASSERT_TRUE(!error && parser.is_header_done()) << head;
      serve_page_socket(std::move(socket), parser.get(), host, stop, limits);
    });
  }
  ~ServedSocket() {
    stop = true;
    serving_.join();
  }

  const uint16_t port = testing::free_port();
  std::atomic<bool> stop = false;

 private:
  Descriptor listener_{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  std::thread serving_;
};

// A page that has connected and heard the host's greeting; nothing when it could not connect.
std::unique_ptr<testing::Page> greeted_page(const ServedSocket& served) {
  auto page = testing::Page::open(served.port, "http://localhost");
  if (page) {
    EXPECT_EQ(page->receive(), "hello");
  }
  return page;
}

TEST(PageSocket, RepliesComeAtOnceOrLaterThroughTheMailboxAndThePageLeavesOnce) {
  LaterHost host;
  {
    ServedSocket served(host);
    auto page = greeted_page(served);
    ASSERT_TRUE(page);
    page->send(R"({"id":1,"method":"later"})");
    page->send(R"({"id":"two","method":"now"})");
    EXPECT_EQ(page->receive(), R"({"id":"two","ok":true,"result":"now","t":"reply"})");
    EXPECT_EQ(page->receive(), R"({"error":"later","id":1,"ok":false,"t":"reply"})");
    page.reset();
    EXPECT_TRUE(host.wait_for_leaving());
  }
  EXPECT_EQ(host.leavings(), 1);
}

TEST(PageSocket, AReplyLongerThanAFrameFromThePageArrivesWhole) {
  LongReplyHost host;
  ServedSocket served(host);
  auto page = greeted_page(served);
  ASSERT_TRUE(page);
  page->send(R"({"id":1,"method":"list_sessions"})");
  const std::optional<std::string> reply = page->receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->size(), LongReplyHost::reply_bytes);
  EXPECT_EQ(reply->find_first_not_of('x'), std::string::npos);
}

TEST(PageSocket, StoppingEndsWithACloseFrameWithoutACode) {
  LaterHost host;
  ServedSocket served(host);
  auto page = greeted_page(served);
  ASSERT_TRUE(page);
  served.stop = true;
  EXPECT_TRUE(page->closed_without_code());
  EXPECT_TRUE(host.wait_for_leaving());
  EXPECT_EQ(host.leavings(), 1);
}

TEST(PageSocket, AFrameIsHeldToTheServersOwnLimit) {
  const std::string long_text =
      fmt::format(R"({{"id":1,"method":"now","p":"{}"}})", std::string(2048, 'x'));
  for (const uint64_t max_frame_bytes : {uint64_t{1024}, uint64_t{4096}}) {
    LaterHost host;
    ServedSocket served(host, {.max_message_bytes = 65536, .max_frame_bytes = max_frame_bytes});
    auto page = greeted_page(served);
    ASSERT_TRUE(page);
    page->send(long_text);
    const auto reply = page->receive();
    EXPECT_EQ(reply.has_value(), max_frame_bytes > long_text.size()) << max_frame_bytes;
  }
}

// Every page's unfinished message draws on one budget beyond a small allowance of its own: with
// the budget taken, a long message ends its page while a short request is still answered, and a
// long message that fits gives all that it drew back as soon as it is answered.
TEST(PageSocket, LongMessagesDrawOnOneBudgetAndGiveItBack) {
  constexpr size_t mib = size_t{1} << 20;
  const auto budget = std::make_shared<MessageBudget>(mib);
  const PageLimits limits{.max_message_bytes = 4 * mib, .message_budget = budget};
  const std::string long_request =
      fmt::format(R"({{"id":1,"method":"now","p":"{}"}})", std::string(mib / 4, 'x'));
  const std::string short_request = R"({"id":2,"method":"now"})";

  ASSERT_TRUE(budget->take(mib));
  {
    LaterHost host;
    ServedSocket served(host, limits);
    auto page = greeted_page(served);
    ASSERT_TRUE(page);
    page->send(short_request);
    // Its reply, and the one that the host pushes once it has answered "now".
    EXPECT_TRUE(page->receive());
    EXPECT_TRUE(page->receive());
    // The server may close the socket while the message is still being written.
    std::ignore = page->send_unless_closed(long_request);
    EXPECT_FALSE(page->receive());
    EXPECT_TRUE(host.wait_for_leaving());
  }
  budget->give_back(mib);
  {
    LaterHost host;
    ServedSocket served(host, limits);
    auto page = greeted_page(served);
    ASSERT_TRUE(page);
    page->send(long_request);
    EXPECT_TRUE(page->receive());
    EXPECT_EQ(budget->held(), 0U);
  }
}

}  // namespace
}  // namespace corvane::overlay
