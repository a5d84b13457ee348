#include "bridge/dispatch.h"

#include <exception>

#include "base/json/member_order.h"
#include "bridge/method.h"
#include "logging/log.h"

namespace corvane::bridge {
namespace {

constexpr logging::Target logger("corvane_core::bridge");

games::GameId selected_game(const json::Value& params) {
  return json::from_value<games::GameId>(params["game"]).value_or(games::GameId::gt7);
}

}  // namespace

MethodOutcome dispatch(std::string_view method, const json::Value& params, const Path& data_dir,
                       const CommandSink& sink) {
  const MethodRow* const row = bridge_methods().find(method);
  const Method* const found = row ? row->as<Method>() : nullptr;
  if (!found) {
    return pass;
  }
  try {
    Reply reply = found->answer({params, data_dir, selected_game(params), sink});
    // Replies are maps, whatever order a method builds them in.
    if (reply && !reply->members_sorted) {
      reply->text = json::with_sorted_members(reply->text);
    }
    return reply;
  } catch (const std::exception& error) {
    logger.error("{} failed: {}", method, error.what());
    return Reply(fail(error.what()));
  }
}

}  // namespace corvane::bridge
