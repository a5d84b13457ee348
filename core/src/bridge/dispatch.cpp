#include "bridge/dispatch.h"

#include <algorithm>
#include <exception>

#include "base/json/member_order.h"
#include "bridge/method.h"
#include "logging/log.h"

namespace corvane::bridge {
namespace {

constexpr logging::Target logger("corvane_core::bridge");

constexpr std::array groups{
    &information_methods,  &document_methods, &engine_methods,     &session_methods,
    &session_file_methods, &lap_methods,      &lap_export_methods, &track_methods,
    &training_methods,     &setup_methods,    &ranking_methods,    &reference_methods,
};

const Method* find_method(std::string_view name) {
  for (const MethodGroup* const group : groups) {
    const auto found = std::ranges::find(*group, name, &Method::name);
    if (found != group->end()) {
      return &*found;
    }
  }
  return nullptr;
}

games::GameId selected_game(const json::Value& params) {
  return json::from_value<games::GameId>(params["game"]).value_or(games::GameId::gt7);
}

}  // namespace

MethodOutcome dispatch(std::string_view method, const json::Value& params, const Path& data_dir,
                       const CommandSink& sink) {
  const Method* const found = find_method(method);
  if (!found) {
    return pass;
  }
  try {
    Reply reply = found->answer({params, data_dir, selected_game(params), sink});
    // Replies are maps, whatever order a method builds them in.
    if (reply) {
      reply->text = json::with_sorted_members(reply->text);
    }
    return reply;
  } catch (const std::exception& error) {
    logger.error("{} failed: {}", method, error.what());
    return Reply(fail(error.what()));
  }
}

}  // namespace corvane::bridge
