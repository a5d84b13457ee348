/*
 * Answers one page request: it parses the message, finds the method's row, applies the row's
 * overlay policy and writes the reply under the request's id. Of the policies, only `read` reaches
 * the handler. A reply that may hold the phone key has it blanked on the way out.
 */
#include "overlay/page_requests.h"

#include "bridge/method.h"
#include "overlay/reply.h"

namespace corvane::overlay {
namespace {

void blank_phone_key(json::Value& settings) {
  json::Object* const members = settings.as_object();
  if (!members) {
    return;
  }
  // Walks every member without stopping at a match, so a repeated name is blanked too.
  for (json::Member& member : *members) {
    if (json::Object* const overlay = member.value.as_object();
        overlay && member.name == "overlay") {
      for (json::Member& field : *overlay) {
        if (field.name == "phoneKey") {
          field.value = "";
        }
      }
    }
  }
}

// A text that does not parse is not passed on at all.
bridge::Reply without_phone_key(bridge::Reply reply) {
  if (!reply) {
    return reply;
  }
  // The settings are JSON inside a JSON string, so they take two parses: this one yields the
  // string, the next its content.
  const json::Value result = json::parse(reply->text).value_or(json::Value());
  const std::string* const text = result.as_string();
  if (!text) {
    return reply;
  }
  auto settings = json::parse(*text);
  if (!settings) {
    return bridge::null_reply();
  }
  blank_phone_key(*settings);
  return bridge::reply(json::write(*settings));
}

bridge::Reply handle(const std::string& method, const json::Value& params,
                     const RequestHandler& handler) {
  const bridge::MethodRow* const row = bridge::bridge_methods().find(method);
  // A method without a row counts as denied, so `row` is not null past the denied check below.
  const bridge::ForOverlay policy = row ? row->policy.overlay : bridge::ForOverlay::denied;
  if (policy == bridge::ForOverlay::ignored) {
    return bridge::null_reply();
  }
  if (policy == bridge::ForOverlay::denied) {
    return fail("{} is not available in the overlay", method);
  }
  bridge::MethodOutcome outcome;
  if (policy == bridge::ForOverlay::read) {
    try {
      outcome = handler(method, params);
    } catch (const std::exception& error) {
      // A handler that throws still gives the page an error reply.
      return fail("{}", error.what());
    }
  }
  // Empty when the handler gave no outcome, or when the policy is none of those tested above.
  if (!outcome) {
    return fail("unavailable");
  }
  if (row->policy.access.holds_phone_key) {
    return without_phone_key(std::move(*outcome));
  }
  return std::move(*outcome);
}

}  // namespace

std::string answer_page_request(std::string_view message, const RequestHandler& handler) {
  const Result<json::Value> read = read_request(message);
  if (!read) {
    return read.error();
  }
  const json::Value& request = *read;
  const std::string* const method = request["method"].as_string();
  const json::Value* const params = request.find("params");
  // A missing or non-string method becomes the empty name, and missing params become an empty
  // object.
  bridge::Reply reply = handle(method ? *method : std::string(),
                               params ? *params : json::Value(json::Object()), handler);
  return write_reply(request["id"], std::move(reply));
}

}  // namespace corvane::overlay
