/*
 * Decides whether an engineer's request may run on the driver's app, and answers it. The method's
 * row must be marked as forwarded, and a write permit is taken if the row writes the driver's
 * data. After that, a row of this file's table answers by sending an event to the sink, or the
 * call goes to `bridge::dispatch`, with engine commands first held against the list. A step that
 * fails ends the request with an error reply.
 */
#include "remote/request_gate.h"

#include "base/json.h"
#include "base/text.h"
#include "bridge/dispatch.h"
#include "bridge/method.h"
#include "remote/engineer_commands.h"
#include "remote/service.h"

namespace corvane::remote {
namespace {

constexpr uint64_t highest_screen = 3;
constexpr size_t max_message_chars = 140;
constexpr size_t max_message_kind_chars = 20;

// Gives an empty string when `cmd` is no object or its `type` no string. No listed command is
// empty, so the caller refuses such a request like an unlisted command.
std::string command_type(const json::Value& params) {
  const json::Value* command = params.find("cmd");
  if (!command || !command->as_object()) {
    return {};
  }
  const std::string* type = (*command)["type"].as_string();
  return type ? *type : std::string();
}

std::string screen_event(const json::Value& params) {
  const auto screen = params["screen"].as_uint64();
  // Out-of-range screens are clamped, not refused: 7 becomes 3. A value that is no unsigned
  // integer, such as -1 or 2.5, becomes 0.
  const uint64_t shown = screen ? std::min(*screen, highest_screen) : 0;
  return json::object("d", json::object("screen", shown), "t", "engineerScreen").text;
}

std::string message_event(const json::Value& params) {
  const std::string* text = params["text"].as_string();
  const std::string* kind = params["kind"].as_string();
  // Only a missing or non-string kind becomes "info"; an empty string stays empty.
  const std::string_view shown_kind = kind ? first_chars(*kind, max_message_kind_chars) : "info";
  const std::string_view shown_text = text ? first_chars(*text, max_message_chars) : "";
  return json::object("d", json::object("kind", shown_kind, "text", shown_text), "t",
                      "engineerMessage")
      .text;
}

bridge::Reply show_screen(const LinkContext& link, const bridge::WindowCall& call) {
  link.options().sink(screen_event(call.params));
  return bridge::null_reply();
}

bridge::Reply show_message(const LinkContext& link, const bridge::WindowCall& call) {
  link.options().sink(message_event(call.params));
  return bridge::null_reply();
}

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::remote;

// Shown in the driver's windows; without a driver there is nobody to show them.
constexpr auto rows = std::to_array<bridge::HostMethod<const LinkContext>>({
    {"remote_message", show_message, remote, forwarded, denied},
    {"remote_screen", show_screen, remote, forwarded, denied},
});

}  // namespace

constinit const bridge::MethodGroup driver_methods = rows;

bridge::Reply answer_engineer_request(const LinkContext& link, std::string_view method,
                                      const json::Value& params) {
  const ServiceOptions& options = link.options();
  const bridge::MethodRow* const row = link_methods().find(method);
  if (!row || row->policy.following != bridge::WhileFollowing::forwarded) {
    return fail("not allowed: {}", method);
  }
  // Declared outside the `if` so that it lives until the function returns and covers the dispatch
  // below. If the gate gives no permit, TRY returns its error from here, before anything has run.
  std::optional<WritePermit> permit;
  if (row->policy.driver_data == bridge::DriverData::writes) {
    permit = TRY(options.gate->enter_write());
  }
  if (const auto* const shown = row->as<bridge::HostMethod<const LinkContext>>()) {
    return shown->answer(link, {.window = {}, .params = params, .policy = row->policy});
  }
  if (row->policy.access.commands_the_engine) {
    const std::string type = command_type(params);
    if (!listed(engineer_commands, type)) {
      return fail("the driver's app does not accept {} from the engineer", type);
    }
  }
  auto outcome = bridge::dispatch(method, params, options.data_dir,
                                  [&link](engine::Command command) { link.send_command(command); });
  if (!outcome) {
    return fail("unknown request: {}", method);
  }
  // `outcome` itself says that dispatch knew the method, and the reply within it that the save
  // succeeded, so a failed save is not announced.
  if (row->policy.access.saves == bridge::Saves::document && outcome->has_value()) {
    options.sink(
        json::object("d", json::object("game", params["game"]), "t", "remoteDocument").text);
  }
  return std::move(*outcome);
}

}  // namespace corvane::remote
