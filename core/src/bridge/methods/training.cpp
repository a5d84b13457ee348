/*
 * Answers requests about training goals: listing, creating, changing and deleting them, and
 * finding the source of one. The handlers keep no state and open no store; they pass
 * `call.data_dir` to the training functions and turn the result or its error into a reply.
 * Creating and updating parse the whole parameter object first, so a malformed request ends before
 * any goal is touched.
 */
#include "bridge/method.h"
#include "training/goals.h"

namespace corvane::bridge {
namespace {

Reply training_goals(const Call& call) {
  return reply(training::training_goals(call.data_dir));
}

Reply training_goal_create(const Call& call) {
  const auto request = TRY(json::from_value<training::CreateGoal>(call.params));
  return reply(training::create_training_goal(call.data_dir, request));
}

Reply training_goal_update(const Call& call) {
  const auto patch = TRY(json::from_value<training::GoalPatch>(call.params));
  return reply(training::update_training_goal(call.data_dir, patch));
}

Reply training_goal_delete(const Call& call) {
  return reply(training::delete_training_goal(call.data_dir, string_param(call.params, "id")));
}

Reply training_goal_source(const Call& call) {
  return reply(training::training_goal_source(call.data_dir, string_param(call.params, "id")));
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

// The three methods that change goals are `refused`, and the two that read them are `forwarded`.
constexpr auto methods = std::to_array<Method>({
    {"training_goals", training_goals, forwarded, denied, reads},
    {"training_goal_create", training_goal_create, refused, denied, reads},
    {"training_goal_update", training_goal_update, refused, denied, reads},
    {"training_goal_delete", training_goal_delete, refused, denied, reads},
    {"training_goal_source", training_goal_source, forwarded, denied, reads},
});

}  // namespace

constinit const MethodGroup training_methods = methods;

}  // namespace corvane::bridge
