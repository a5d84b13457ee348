/*
 * Runs get() against a loopback server with canned answers and compares each outcome as one line
 * of text. fetch() turns the head and body callbacks into that text, or gives the error instead.
 * One test walks a table of paths, the other keeps the server silent to try the timeout and the
 * stop.
 */
#include "http/get.h"

#include <future>
#include <map>

#include <gtest/gtest.h>

#include "http/testing/canned_server.h"

namespace corvane::http {
namespace {

using namespace testing;

// "<status> <length> <body>", or the error.
std::string fetch(const Request& request) {
  std::string seen;
  const Status status = get(
      request,
      [&](const Head& head) -> Status {
        seen += fmt::format("{} {} ", head.status,
                            head.content_length ? std::to_string(*head.content_length) : "?");
        return {};
      },
      [&](ByteView piece) -> Status {
        seen += as_text(piece);
        // An error returned here has to come out of get() unchanged, which "/poison" checks.
        return seen.ends_with("poison") ? fail("refused") : Status();
      });
  return status ? seen : status.error();
}

TEST(HttpGet, TellsWhatTheServerAnswered) {
  // "/endless" announces no length, so its body ends where the connection closes, while "/short"
  // announces 9 bytes and sends 5.
  const std::map<std::string_view, std::string> answers{
      {"/plain", response(200, "hello")},
      {"/empty", response(204, "")},
      {"/endless", "HTTP/1.1 200 \r\n\r\nhello"},
      {"/short", "HTTP/1.1 200 \r\nContent-Length: 9\r\n\r\nhello"},
      {"/moved", redirect_to("/plain")},
      {"/gone", response(404, "no such page")},
      {"/lost", redirect_to("/gone")},
      {"/poison", response(200, "poison")},
      {"/local", redirect_to("file:///etc/passwd")},
  };
  const CannedServer server([&](std::string_view path) { return answers.at(path); });
  const std::string gone = server.url("/gone") + ": status code 404";
  const std::map<std::string_view, std::string> expected{
      {"/plain", "200 5 hello"},
      {"/empty", "204 0 "},
      {"/endless", "200 ? hello"},
      {"/short", "incomplete download"},
      {"/moved", "200 5 hello"},
      {"/gone", gone},
      {"/lost", gone + " (redirected from " + server.url("/lost") + ")"},
      {"/poison", "refused"},
  };
  for (const auto& [path, outcome] : expected) {
    EXPECT_EQ(fetch({.url = server.url(path)}), outcome) << path;
  }
  EXPECT_TRUE(fetch({.url = server.url("/local")}).starts_with("Protocol \"file\""));
}

TEST(HttpGet, ASilentServerIsLeftAtTheTimeoutOrOnAStop) {
  std::promise<void> finished;
  const CannedServer server([over = finished.get_future().share()](std::string_view) {
    over.wait();
    return std::string();
  });
  EXPECT_NE(fetch({.url = server.url("/"), .timeout = Milliseconds(50)}).find("timed out"),
            std::string::npos);
  // The stop is requested before the transfer starts, and the server's only thread is still held
  // by the first request, so no answer can end this one.
  const std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(fetch({.url = server.url("/"), .stop = stop.get_token()}), "Callback aborted");
  // Lets the waiting answer return; serve() could not get back to its accept and end otherwise.
  finished.set_value();
}

}  // namespace
}  // namespace corvane::http
