#include "overlay/reply.h"

namespace corvane::overlay {

std::string write_reply(const json::Value& id, const bridge::Reply& reply) {
  if (!reply) {
    return json::object("error", reply.error(), "id", id, "ok", false, "t", "reply").text;
  }
  return json::object("id", id, "ok", true, "result", *reply, "t", "reply").text;
}

}  // namespace corvane::overlay
