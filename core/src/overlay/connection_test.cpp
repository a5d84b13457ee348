#include "overlay/connection.h"

#include <future>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/socket.h>

#include "overlay/response.h"
#include "overlay/testing/peer.h"

namespace corvane::overlay {
namespace {

using namespace std::chrono_literals;

using testing::get;

class Connection : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pages.server->start(port, std::nullopt), port); }

  std::string plain_answer(std::string_view status, std::string_view body,
                           bool with_body = true) const {
    return response_head(status, "text/plain", body.size(), port, nullptr) +
           std::string(with_body ? body : "");
  }

  testing::ServedPages pages;
  const uint16_t port = testing::free_port();
};

TEST_F(Connection, AnswersWithTheFileOrTheRefusalThatTheRequestDeserves) {
  const std::string index =
      response_head("200 OK", "text/html", testing::index_page.size(), port, nullptr) +
      std::string(testing::index_page);
  const std::string host = fmt::format("Host: localhost:{}\r\n", port);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GET / HTTP/1.1\r\n" + host + "\r\n", index},
      {"GET /index.html?overlay=1 HTTP/1.1\r\n" + host + "\r\n", index},
      {fmt::format("GET / HTTP/1.1\r\nhOsT: 127.0.0.1:{}\r\n\r\n", port), index},
      {"GET //app.js HTTP/1.1\r\n" + host + "\r\n",
       response_head("200 OK", "text/javascript", 5, port, nullptr) + "run()"},
      {"GET /font.woff2 HTTP/1.1\r\n" + host + "\r\n",
       response_head("200 OK", "application/font-woff", testing::font_file.size(), port, nullptr) +
           std::string(testing::font_file)},
      {fmt::format("GET / HTTP/1.1\r\nHost: evil.test:{}\r\n\r\n", port),
       plain_answer("403 Forbidden", "forbidden")},
      {"GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", plain_answer("403 Forbidden", "forbidden")},
      {"GET / HTTP/1.1\r\n\r\n", plain_answer("403 Forbidden", "forbidden")},
      {"GET /a/../b HTTP/1.1\r\n" + host + "\r\n", plain_answer("404 Not Found", "not found")},
      {"GET /missing.js HTTP/1.1\r\n" + host + "\r\n", plain_answer("404 Not Found", "not found")},
      {"POST / HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\nhello",
       plain_answer("405 Method Not Allowed", "method not allowed")},
      {"DELETE /missing HTTP/1.1\r\n" + host + "\r\n",
       plain_answer("405 Method Not Allowed", "method not allowed")},
      {"HEAD / HTTP/1.1\r\n" + host + "\r\n",
       response_head("200 OK", "text/html", testing::index_page.size(), port, nullptr)},
      {"HEAD /missing.js HTTP/1.1\r\n" + host + "\r\n",
       plain_answer("404 Not Found", "not found", false)},
      {"GET /socket HTTP/1.1\r\n" + host + "Upgrade: websocket\r\n\r\n",
       plain_answer("404 Not Found", "not found")},
  };
  for (const auto& [request, answer] : cases) {
    EXPECT_EQ(testing::exchange(port, request), answer) << request;
  }
}

TEST_F(Connection, ClosesWithoutAnAnswerWhatIsNoRequest) {
  const std::string host = fmt::format("Host: localhost:{}\r\n", port);
  for (const std::string& request :
       {"GET /\xFF HTTP/1.1\r\n" + host + "\r\n", std::string(20000, 'a') + "\r\n\r\n",
        "GET\r\n" + host + "\r\n"}) {
    EXPECT_EQ(testing::exchange(port, request), "") << request.substr(0, 20);
  }
}

TEST_F(Connection, ARequestThatArrivesByteByByteIsAnswered) {
  const std::string request =
      fmt::format("GET /app.js HTTP/1.1\r\nHost: localhost:{}\r\n\r\n", port);
  EXPECT_EQ(testing::exchange(port, request, {}, 5ms),
            response_head("200 OK", "text/javascript", 5, port, nullptr) + "run()");
}

// Where the test's half-open clients come from: addresses of this computer other than the one
// that pages are fetched from, each holding no more half-open connections than it may.
testing::Route half_open_route(size_t client) {
  return {.from = fmt::format("127.0.0.{}", 2 + client / max_half_open_per_address)};
}

// Clients that connect and send half a request, or nothing, as anybody on the home network can
// before any key is checked: a page asked for meanwhile is served while every one of them still
// waits, and each is dropped once its short while to send the head has passed on the server's
// clock.
TEST_F(Connection, HalfOpenClientsHoldUpNoOtherPage) {
  constexpr size_t half_open = 64;
  std::vector<Descriptor> clients;
  for (size_t i = 0; i < half_open; ++i) {
    clients.push_back(testing::open_connection(port, i % 2 == 0 ? "" : "GET / HTTP/1.1\r\nHo",
                                               half_open_route(i)));
  }
  EXPECT_TRUE(get(port, "/").ends_with(testing::index_page));
  for (const Descriptor& client : clients) {
    EXPECT_FALSE(testing::closed_by_server(client));
  }
  // The test itself takes far less than the rest of the while in real time.
  constexpr Milliseconds rest = 1000ms;
  pages.move_clock_on(head_patience - rest);
  EXPECT_TRUE(get(port, "/app.js").ends_with("run()"));
  EXPECT_FALSE(std::ranges::any_of(
      clients, [](const Descriptor& client) { return testing::closed_by_server(client); }));
  pages.move_clock_on(rest);
  EXPECT_TRUE(std::ranges::all_of(
      clients, [](const Descriptor& client) { return testing::closed_by_server(client, 1000ms); }));
  EXPECT_TRUE(get(port, "/app.js").ends_with("run()"));
}

// One host that keeps opening connections and sends nothing, as a stranger without the key can,
// holds only its share of the server: the rest are closed at once, every other host's page loads
// without waiting, and a connection whose head has come makes room for the next.
TEST_F(Connection, OneAddressHoldsOnlyItsShareOfHalfOpenConnections) {
  const testing::Route stranger{.from = "127.0.0.2"};
  std::vector<Descriptor> held;
  for (size_t i = 0; i < max_half_open_per_address; ++i) {
    held.push_back(testing::open_connection(port, "", stranger));
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(testing::closed_by_server(testing::open_connection(port, "", stranger), 1000ms));
  }
  EXPECT_TRUE(get(port, "/").ends_with(testing::index_page));
  EXPECT_FALSE(testing::closed_by_server(held.front()));

  const std::string request =
      fmt::format("GET /app.js HTTP/1.1\r\nHost: localhost:{}\r\n\r\n", port);
  send(held.front().get(), request.data(), request.size(), MSG_NOSIGNAL);
  EXPECT_TRUE(testing::closed_by_server(held.front(), 1000ms));
  EXPECT_TRUE(testing::exchange(port, request, stranger).ends_with("run()"));
}

// With every connection thread taken, the next request waits in the listener's queue, and is
// answered as soon as one of them ends.
TEST_F(Connection, AFullServerTakesTheNextRequestOnceAConnectionEnds) {
  std::vector<Descriptor> clients;
  for (size_t i = 0; i < max_connections + local_connections; ++i) {
    clients.push_back(testing::open_connection(port, "", half_open_route(i)));
  }
  auto waiting = std::async(std::launch::async, [&] { return get(port, "/app.js"); });
  EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout);
  clients.pop_back();
  ASSERT_EQ(waiting.wait_for(1500ms), std::future_status::ready);
  EXPECT_TRUE(waiting.get().ends_with("run()"));
}

// Peers of the home network, inside a network namespace of the test's own with two addresses.
class HomeNetwork : public Connection {
 protected:
  void SetUp() override {
    own_namespace = Descriptor(open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC));
    if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0) {
      GTEST_SKIP() << "no network namespace of our own";
    }
    ASSERT_EQ(std::system("ip link set lo up && ip addr add 10.77.0.1/32 dev lo && "
                          "ip addr add 10.77.0.2/32 dev lo"),
              0);
    ASSERT_EQ(pages.server->start(port, key), port);
  }

  void TearDown() override {
    pages.server->stop();
    if (own_namespace) {
      setns(own_namespace.get(), CLONE_NEWNET);
    }
  }

  std::string get_from_phone(std::string_view target, std::string_view fields = "") const {
    return testing::exchange(
        port, fmt::format("GET {} HTTP/1.1\r\nHost: 10.77.0.1:{}\r\n{}\r\n", target, port, fields),
        phone);
  }

  std::string key = "PhoneKey0123456789";
  const testing::Route phone{.from = "10.77.0.2", .to = "10.77.0.1"};
  Descriptor own_namespace;
};

TEST_F(HomeNetwork, TheKeyInTheQuerySetsTheCookieThatThenLetsThePhoneInAlone) {
  const std::string first = get_from_phone("/?key=" + key);
  EXPECT_TRUE(first.starts_with("HTTP/1.1 200 OK\r\n")) << first;
  EXPECT_NE(first.find("\r\nSet-Cookie: pk=PhoneKey0123456789; Path=/; HttpOnly; "
                       "SameSite=Strict; Max-Age=31536000\r\n"),
            std::string::npos);
  EXPECT_NE(first.find(fmt::format(" ws://10.77.0.1:{};", port)), std::string::npos);

  const std::string next = get_from_phone("/app.js", "Cookie: pk=" + key + "\r\n");
  EXPECT_TRUE(next.ends_with("run()")) << next;
  EXPECT_EQ(next.find("Set-Cookie"), std::string::npos);

  EXPECT_TRUE(get_from_phone("/").starts_with("HTTP/1.1 403 Forbidden\r\n"));
  EXPECT_TRUE(testing::exchange(
                  port,
                  fmt::format("GET /?key={} HTTP/1.1\r\nHost: phone.test:{}\r\n\r\n", key, port),
                  phone)
                  .starts_with("HTTP/1.1 403 Forbidden\r\n"));
}

// Peers without the key, from enough addresses to hold every connection thread of the home network
// without passing any one address's share, while the streaming software asks for its page.
TEST_F(HomeNetwork, StrangersWhoHoldEveryConnectionLeaveThisComputersPageItsRoom) {
  constexpr size_t addresses = 10;
  std::vector<testing::Route> strangers;
  for (size_t i = 0; i < addresses; ++i) {
    strangers.push_back({.from = fmt::format("10.77.1.{}", i + 1), .to = "10.77.0.1"});
    ASSERT_EQ(std::system(fmt::format("ip addr add {}/32 dev lo", strangers.back().from).c_str()),
              0);
  }
  std::vector<Descriptor> held;
  for (const testing::Route& stranger : strangers) {
    for (size_t i = 0; i < max_half_open_per_address; ++i) {
      held.push_back(testing::open_connection(port, "", stranger));
    }
  }
  ASSERT_GT(held.size(), max_connections);
  // The server has taken them in the order they came: the first are held, the rest turned away.
  EXPECT_TRUE(testing::closed_by_server(held.back(), 1000ms));
  EXPECT_FALSE(testing::closed_by_server(held[max_connections - 1]));
  for (int page = 0; page < 3; ++page) {
    EXPECT_TRUE(get(port, "/").ends_with(testing::index_page));
  }
  EXPECT_FALSE(testing::closed_by_server(held.front()));
}

// A whole request without the key is answered, and its thread let go without waiting for the peer
// to close its side: a stranger holds a connection thread no longer than its answer takes.
TEST_F(HomeNetwork, AStrangerIsRefusedAndLetGoAtOnce) {
  const std::string request = fmt::format("GET / HTTP/1.1\r\nHost: 10.77.0.1:{}\r\n\r\n", port);
  // Each stays open. Were a refusal to hold its thread until the peer closed, the connections
  // after the first 128 would find no thread of the home network left, and be dropped unanswered.
  std::vector<Descriptor> refused;
  for (int i = 0; i < 200; ++i) {
    const Descriptor& connection =
        refused.emplace_back(testing::open_connection(port, request, phone));
    ASSERT_TRUE(testing::closed_by_server(connection, 1000ms));
    std::array<char, 64> answer{};
    ASSERT_GT(recv(connection.get(), answer.data(), answer.size() - 1, 0), 0) << i;
    ASSERT_TRUE(std::string_view(answer.data()).starts_with("HTTP/1.1 403 Forbidden\r\n"));
  }
  EXPECT_TRUE(get(port, "/").ends_with(testing::index_page));
}

TEST_F(HomeNetwork, ANewKeyKeepsThePortClosesThePagesAndRefusesTheOldCookie) {
  const std::string cookie = "pk=" + key;
  auto page =
      testing::Page::open(port, fmt::format("http://10.77.0.1:{}", port), phone, "/ws", cookie);
  ASSERT_TRUE(page);
  EXPECT_FALSE(
      testing::Page::open(port, fmt::format("http://localhost:{}", port), phone, "/ws", cookie));

  key = "AnotherKey0123456789";
  EXPECT_EQ(pages.server->start(testing::free_port(), key), port);
  EXPECT_TRUE(page->closed_without_code());
  EXPECT_TRUE(get_from_phone("/", "Cookie: " + cookie + "\r\n").starts_with("HTTP/1.1 403"));
  EXPECT_TRUE(get_from_phone("/?key=" + key).starts_with("HTTP/1.1 200 OK"));
  // This computer still comes in by its loopback name, without any key.
  EXPECT_TRUE(get(port, "/").starts_with("HTTP/1.1 200 OK"));
}

}  // namespace
}  // namespace corvane::overlay
