#include "overlay/reply.h"

namespace corvane::overlay {

std::string write_reply(const json::Value& id, const bridge::Reply& reply) {
  if (!reply) {
    return json::object("error", reply.error(), "id", id, "ok", false, "t", "reply").text;
  }
  return json::object("id", id, "ok", true, "result", *reply, "t", "reply").text;
}

Result<json::Value> read_request(std::string_view message) {
  Result<json::Value> request = json::parse(message);
  if (!request) {
    return fail(write_reply(json::Value(), fail("the request is not JSON: {}", request.error())));
  }
  return request;
}

}  // namespace corvane::overlay
