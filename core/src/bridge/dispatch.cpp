#include "bridge/dispatch.h"

#include <exception>

#include "base/json/member_order.h"
#include "bridge/method.h"
#include "logging/log.h"
#include "storage/damage.h"

namespace corvane::bridge {
namespace {

constexpr logging::Target logger("corvane_core::bridge");

games::GameId selected_game(const json::Value& params) {
  return json::from_value<games::GameId>(params["game"]).value_or(games::GameId::gt7);
}

Reply answer(const Method& method, const json::Value& params, const Path& data_dir,
             const CommandSink& sink) {
  try {
    Reply reply = method.answer({params, data_dir, selected_game(params), sink});
    // Replies are maps, whatever order a method builds them in.
    if (reply && !reply->members_sorted) {
      reply->text = json::with_sorted_members(reply->text);
    }
    return reply;
  } catch (const std::exception& error) {
    logger.error("{} failed: {}", method.name, error.what());
    return Reply(fail(error.what()));
  }
}

}  // namespace

MethodOutcome dispatch(std::string_view method, const json::Value& params, const Path& data_dir,
                       const CommandSink& sink) {
  const MethodRow* const row = bridge_methods().find(method);
  const Method* const found = row ? row->as<Method>() : nullptr;
  if (!found) {
    return pass;
  }
  // A request may turn the store's error into text of its own; the damage is heard of all the same.
  const storage::DamageScope damage;
  Reply reply = answer(*found, params, data_dir, sink);
  for (const Path& file : damage.met()) {
    storage::report_damage(file, fmt::format("the request {}", method));
  }
  return reply;
}

}  // namespace corvane::bridge
