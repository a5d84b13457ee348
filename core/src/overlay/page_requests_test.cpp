/*
 * Sends raw page messages through answer_page_request and mostly compares the whole reply text, so
 * a changed member order or error wording fails here. A recording Handler plays the part behind
 * it, and its call list shows which methods got that far. The last test sets the two write_reply
 * overloads against each other.
 */
#include "overlay/page_requests.h"

#include <gtest/gtest.h>

#include "base/testing/results.h"
#include "overlay/reply.h"

namespace corvane::overlay {
namespace {

// Answers one method with a value, one with an error and one with settings as text, and passes on
// the rest. The function from get() captures `this`, so the Handler must outlive it.
struct Handler {
  std::vector<std::pair<std::string, std::string>> calls;

  RequestHandler get() {
    return [this](std::string_view method, const json::Value& params) -> bridge::MethodOutcome {
      calls.emplace_back(method, json::write(params));
      if (method == "games") {
        return bridge::reply(json::Array{1, 2});
      }
      if (method == "track_map") {
        return fail("no such track");
      }
      if (method == "load_app_settings") {
        return bridge::reply(R"({"a":1,"overlay":{"phone":true,"phoneKey":"Secret0123456789"}})");
      }
      return bridge::pass;
    };
  }
};

TEST(PageRequests, RepliesRepeatTheIdAndSortTheirMembers) {
  Handler handler;
  // In the 1e999 case the number takes columns 41 to 45 and the error points at the brace after
  // it; the id is null although the text holds 7.
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {R"({"id":"a","method":"games","params":{"game":"gt7"}})",
       R"({"id":"a","ok":true,"result":[1,2],"t":"reply"})"},
      {R"({"method":"games"})", R"({"id":null,"ok":true,"result":[1,2],"t":"reply"})"},
      {R"({"id":2,"method":"track_map"})",
       R"({"error":"no such track","id":2,"ok":false,"t":"reply"})"},
      {R"({"id":3,"method":"channels"})",
       R"({"error":"unavailable","id":3,"ok":false,"t":"reply"})"},
      {R"({"id":4,"method":"engine_command","params":{"cmd":{"type":"resetSession"}}})",
       R"({"error":"engine_command is not available in the overlay","id":4,"ok":false,"t":"reply"})"},
      {R"({"id":5,"method":"Games"})",
       R"({"error":"Games is not available in the overlay","id":5,"ok":false,"t":"reply"})"},
      {"hello",
       R"({"error":"the request is not JSON: expected value at line 1 column 1","id":null,)"
       R"("ok":false,"t":"reply"})"},
      {R"({"id":7,"method":"games","params":{"at":1e999}})",
       R"({"error":"the request is not JSON: number out of range at line 1 column 46","id":null,)"
       R"("ok":false,"t":"reply"})"},
      {R"({"id":6,"method":7})",
       R"({"error":" is not available in the overlay","id":6,"ok":false,"t":"reply"})"},
  };
  for (const auto& [message, reply] : cases) {
    EXPECT_EQ(answer_page_request(message, handler.get()), reply) << message;
  }
  // The handler hears neither the names an overlay page may not ask for, nor those no tier answers.
  ASSERT_EQ(handler.calls.size(), 3);
  // The three calls are the two "games" and "track_map": the 1e999 request names "games" too, but
  // is refused before its method counts. Absent params reach the handler as an empty object.
  EXPECT_EQ(handler.calls[0].second, R"({"game":"gt7"})");
  EXPECT_EQ(handler.calls[1].second, "{}");
}

TEST(PageRequests, SavesLogsAndAcknowledgementsSucceedWithoutReachingTheHandler) {
  Handler handler;
  for (const char* method : {"save_document", "save_app_settings", "log", "frame_ack"}) {
    const std::string message =
        json::object("id", 1, "method", method, "params", json::object("json", "[1]")).text;
    EXPECT_EQ(answer_page_request(message, handler.get()),
              R"({"id":1,"ok":true,"result":null,"t":"reply"})");
  }
  EXPECT_TRUE(handler.calls.empty());
}

TEST(PageRequests, TheSettingsReachAPageWithoutThePhoneKey) {
  Handler handler;
  const json::Value reply =
      json::parse(answer_page_request(R"({"id":1,"method":"load_app_settings"})", handler.get()))
          .value();
  // The result is a JSON string that holds the settings, not an object, so their exact text is
  // compared.
  EXPECT_EQ(*reply["result"].as_string(), R"({"a":1,"overlay":{"phone":true,"phoneKey":""}})");
}

// The reply whose text is taken over is the one written around a copy of it, byte for byte.
TEST(PageRequests, AReplyTakenOverIsTheReplyCopied) {
  for (const std::string_view id : {"7", R"("a\"b é")", "null", "[1,{}]"}) {
    for (const bridge::Reply& reply :
         {bridge::reply(json::Array{1, "two"}), bridge::null_reply(), bridge::reply("text"),
          bridge::Reply(fail("no such \"lap\""))}) {
      const json::Value request_id = testing::must(json::parse(id));
      // A copy to move from, so that `reply` stays whole for the const overload in the same
      // expression, whichever argument is evaluated first.
      bridge::Reply taken = reply;
      EXPECT_EQ(write_reply(request_id, std::move(taken)), write_reply(request_id, reply)) << id;
    }
  }
}

}  // namespace
}  // namespace corvane::overlay
