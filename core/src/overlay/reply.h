#pragma once

#include <string>

#include "base/json.h"
#include "bridge/outcome.h"

namespace corvane::overlay {

// The answer to a page's request on its socket: {id, ok, result or error, t "reply"}, its members
// in sorted order, with the request's id as it came (null when it had none).
std::string write_reply(const json::Value& id, const bridge::Reply& reply);
// The same, taking the reply's text over rather than copying it.
std::string write_reply(const json::Value& id, bridge::Reply&& reply);

// A page's request on its socket, or, when it is no JSON, the reply that refuses it: with a null
// id, since none can be read from it.
Result<json::Value> read_request(std::string_view message);

}  // namespace corvane::overlay
