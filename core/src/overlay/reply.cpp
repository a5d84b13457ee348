#include "overlay/reply.h"

#include <utility>

namespace corvane::overlay {

std::string write_reply(const json::Value& id, const bridge::Reply& reply) {
  if (!reply) {
    return json::object("error", reply.error(), "id", id, "ok", false, "t", "reply").text;
  }
  return json::object("id", id, "ok", true, "result", *reply, "t", "reply").text;
}

std::string write_reply(const json::Value& id, bridge::Reply&& reply) {
  if (!reply) {
    return write_reply(id, std::as_const(reply));
  }
  // The same text as the object that the other form writes, its members being in order already:
  // the result's text is the largest part, often megabytes, and is moved along rather than copied.
  const std::string head = R"({"id":)" + json::write(id) + R"(,"ok":true,"result":)";
  constexpr std::string_view tail = R"(,"t":"reply"})";
  std::string text = std::move(reply->text);
  text.reserve(head.size() + text.size() + tail.size());
  text.insert(0, head);
  text.append(tail);
  return text;
}

Result<json::Value> read_request(std::string_view message) {
  Result<json::Value> request = json::parse(message);
  if (!request) {
    return fail(write_reply(json::Value(), fail("the request is not JSON: {}", request.error())));
  }
  return request;
}

}  // namespace corvane::overlay
