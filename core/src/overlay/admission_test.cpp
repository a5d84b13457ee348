/*
 * Calls the admission functions and response_head directly, with no socket or server. Most tests
 * walk a table of inputs with the expected verdicts and print the failing input. They follow a
 * request's course: the Host check for this computer, the key and address check for a phone, the
 * Origin check for its WebSocket, the asset path, and last the head of the answer.
 */
#include "overlay/admission.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "overlay/response.h"

namespace corvane::overlay {
namespace {

constexpr uint16_t port = 37850;
const std::optional<std::string> key = "Abcdefghij0123456789";

// Stands for a peer of the home network: the `false` is loopback_peer, so admit takes the way that
// needs the key.
std::optional<Admitted> from_lan(std::string_view target, std::optional<std::string_view> host,
                                 std::optional<std::string_view> cookie = std::nullopt) {
  return admit({.target = target, .host = host, .cookie = cookie, .has_fields = true}, false, port,
               key);
}

TEST(Admission, APeerOnThisComputerMustNameTheServerByItsLoopbackAddress) {
  const std::vector<std::pair<std::optional<std::string_view>, bool>> cases = {
      {"localhost:37850", true},  {"127.0.0.1:37850", true},  {"LOCALHOST:37850", false},
      {"localhost", false},       {"localhost:37851", false}, {"evil.test:37850", false},
      {"127.0.0.2:37850", false}, {std::nullopt, false},
  };
  for (const auto& [host, admitted] : cases) {
    const auto verdict = admit({.target = "/", .host = host, .has_fields = true}, true, port, key);
    EXPECT_EQ(verdict.has_value(), admitted) << host.value_or("(none)");
    // A peer on this computer carries no LanAdmission, which origin_allowed later takes as the
    // sign to expect a loopback origin.
    if (verdict) {
      EXPECT_FALSE(verdict->lan);
    }
  }
}

// The development bridge's test, which lets a page served on another port of this computer in.
TEST(Admission, WithoutAPortAnyPortOfTheLoopbackNamesOrNoneWillDo) {
  const std::vector<std::pair<std::string_view, bool>> cases = {
      {"127.0.0.1", true},
      {"localhost:5173", true},
      {"localhost:", true},
      {"127.0.0.1:37840.evil.test", false},
      {"127.0.0.1.evil.test", false},
      {"LOCALHOST", false},
      {"evil.test:37840", false},
      {"", false},
  };
  for (const auto& [authority, loopback] : cases) {
    EXPECT_EQ(names_loopback(authority, std::nullopt), loopback) << authority;
    EXPECT_EQ(is_loopback_origin(fmt::format("http://{}", authority), std::nullopt), loopback)
        << authority;
    EXPECT_FALSE(is_loopback_origin(fmt::format("https://{}", authority), std::nullopt))
        << authority;
  }
}

TEST(Admission, APhoneComesInWithTheKeyInTheQueryAndThenInTheCookie) {
  const auto first = from_lan("/?key=Abcdefghij0123456789", "192.168.1.20:37850");
  ASSERT_TRUE(first && first->lan);
  EXPECT_EQ(first->lan->host, "192.168.1.20:37850");
  EXPECT_EQ(first->lan->cookie_key, key);

  // `pk` stands second, after "; ", so this passes only if the cookie is split and its pieces
  // trimmed.
  const auto next =
      from_lan("/assets/app.js", "192.168.1.20:37850", "a=1; pk=Abcdefghij0123456789");
  ASSERT_TRUE(next && next->lan);
  EXPECT_FALSE(next->lan->cookie_key);

  // After a change of key a phone still sends its old cookie. The right key in the query must win
  // over it and be handed back, so that the cookie is replaced.
  const auto renewed =
      from_lan("/?key=Abcdefghij0123456789", "192.168.1.20:37850", "pk=OldKeyOldKey0000000");
  ASSERT_TRUE(renewed && renewed->lan);
  EXPECT_EQ(renewed->lan->cookie_key, key);
}

TEST(Admission, APhoneWithoutTheRightKeyOrAddressIsRefused) {
  const std::vector<std::tuple<std::string_view, std::optional<std::string_view>,
                               std::optional<std::string_view>>>
      refused = {
          {"/", "192.168.1.20:37850", std::nullopt},
          {"/?key=wrong&key=Abcdefghij0123456789", "192.168.1.20:37850", std::nullopt},
          {"/", "192.168.1.20:37850", "pk=OldKeyOldKey0000000"},
          {"/?key=Abcdefghij0123456789", "phone.local:37850", std::nullopt},
          {"/?key=Abcdefghij0123456789", "[::1]:37850", std::nullopt},
          {"/?key=Abcdefghij0123456789", "192.168.1.20", std::nullopt},
          {"/?key=Abcdefghij0123456789", "192.168.1.20:37851", std::nullopt},
          {"/?key=Abcdefghij0123456789", "192.168.1.20:37850\r\nX: y", std::nullopt},
          {"/?key=Abcdefghij0123456789", std::nullopt, std::nullopt},
      };
  for (const auto& [target, host, cookie] : refused) {
    EXPECT_FALSE(from_lan(target, host, cookie)) << target << " " << host.value_or("-");
  }
  // Key and address are right here, but the server has no key configured, so the request is still
  // refused.
  EXPECT_FALSE(admit(
      {.target = "/?key=Abcdefghij0123456789", .host = "192.168.1.20:37850", .has_fields = true},
      false, port, std::nullopt));
}

TEST(Admission, APageMustComeFromTheAddressItWasAdmittedThrough) {
  const LanAdmission phone{.host = "192.168.1.20:37850"};
  // A null admission stands for a page on this computer. The last row is an origin that would do
  // for such a page, yet a phone's page must name the phone's own address.
  const std::vector<std::tuple<std::optional<std::string_view>, const LanAdmission*, bool>> cases =
      {
          {"http://localhost:37850", nullptr, true},   {"http://127.0.0.1:37850", nullptr, true},
          {"http://LOCALHOST:37850", nullptr, false},  {"http://localhost:37850/", nullptr, false},
          {"https://localhost:37850", nullptr, false}, {std::nullopt, nullptr, false},
          {"http://192.168.1.20:37850", &phone, true}, {"http://localhost:37850", &phone, false},
      };
  for (const auto& [origin, lan, allowed] : cases) {
    EXPECT_EQ(origin_allowed(origin, port, lan), allowed) << origin.value_or("(none)");
  }
  EXPECT_EQ(describe_origin(R"(http://a"b\c)"), R"(Some("http://a\"b\\c"))");
  EXPECT_EQ(describe_origin(std::nullopt), "None");
  // A control byte makes the origin unusable, so it is logged like a missing one.
  EXPECT_EQ(describe_origin("http://\x01"), "None");
}

TEST(Admission, TargetsBecomeAssetPaths) {
  // All leading slashes go, not just one, and a fragment is cut like a query: "/ws#x" becomes
  // "ws".
  const std::vector<std::pair<std::string_view, std::optional<std::string_view>>> cases = {
      {"/", "index.html"},           {"", "index.html"},     {"/?overlay=1", "index.html"},
      {"/index.html", "index.html"}, {"//app.js", "app.js"}, {"/ws#x", "ws"},
      {"/a/../b", std::nullopt},     {"/..", std::nullopt},
  };
  for (const auto& [target, path] : cases) {
    EXPECT_EQ(asset_path(target), path) << target;
  }
  EXPECT_EQ(strip_query("/ws?screen=2"), "/ws");
}

TEST(Response, TheHeadCarriesThePolicyAndForAPhoneItsAddressAndCookie) {
  // Comparing the whole head fixes the order of its fields and shows that without a LanAdmission
  // no cookie is set. The 9 is the length of a body that the caller adds itself.
  EXPECT_EQ(response_head("404 Not Found", "text/plain", 9, 40000, nullptr),
            "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
            "Cache-Control: no-cache\r\nX-Content-Type-Options: nosniff\r\n"
            "Content-Security-Policy: default-src 'self'; script-src 'self'; img-src 'self' data: "
            "blob:; style-src 'self' 'unsafe-inline'; font-src 'self' data:; connect-src 'self' "
            "ws://127.0.0.1:40000 ws://localhost:40000; object-src 'none'; base-uri 'none'; "
            "frame-src 'none'; form-action 'none'\r\nConnection: close\r\n\r\n");
  const LanAdmission phone{.host = "10.0.0.5:40000", .cookie_key = "K"};
  const std::string head = response_head("200 OK", "text/html", 3, 40000, &phone);
  // The space before and the "; " after pin the phone's address as the last source of connect-src,
  // behind the two loopback ones.
  EXPECT_NE(head.find(" ws://localhost:40000 ws://10.0.0.5:40000; "), std::string::npos);
  // The cookie comes right before the closing field, so nothing can slip in between unnoticed.
  EXPECT_NE(head.find("\r\nSet-Cookie: pk=K; Path=/; HttpOnly; SameSite=Strict; "
                      "Max-Age=31536000\r\nConnection: close\r\n\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace corvane::overlay
