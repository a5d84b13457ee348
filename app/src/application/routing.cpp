// The road of a request: the first tier that claims its method answers it.

#include "application/application.h"
#include "bridge/dispatch.h"
#include "bridge/method_policy.h"
#include "bridge/params.h"
#include "native/desktop_methods.h"
#include "native/window_methods.h"
#include "overlay/control_methods.h"

namespace corvane::application {
namespace {

// What the other windows have to load again after a method has succeeded, if anything.
std::optional<std::string_view> saved_by(std::string_view method) {
  if (method == "save_app_settings") {
    return "settings";
  }
  if (method == "save_document") {
    return "document";
  }
  return std::nullopt;
}

// The event that tells the other windows of a method's success, if they have to load again.
std::optional<std::string> synced_event(std::string_view method, const json::Value& params) {
  const auto what = saved_by(method);
  if (!what) {
    return std::nullopt;
  }
  return shell::event_json(
      "synced", json::object("what", *what, "game", params["game"], "origin", params["origin"]));
}

}  // namespace

std::optional<bridge::Reply> Application::handle_request(const Request& request,
                                                         const Respond& later) {
  if (auto outcome = handle_ungated(request)) {
    return std::move(*outcome);
  }
  // A backup takes no write permit: its data operation waits for every permit to come back.
  if (native::backup::BackupMethods::handles(request.method)) {
    if (remote_->following() &&
        bridge::while_following(request.method) == bridge::WhileFollowing::refused) {
      // The held previews were checked against the user's own data, which is not in view now.
      backups_.previews().clear();
      return fail(std::string(remote::not_while_following_error));
    }
    if (shell_.maintenance || shell_.data_gate.is_closed()) {
      return fail(std::string(remote::app_data_busy));
    }
    return std::move(*backups_.handle_request(request.method, request.params));
  }
  const auto permit = std::make_shared<remote::WritePermit>(TRY(check_request_gate()));
  // While following a driver, the data methods go to the driver's app. The permit is held until
  // the reply, and a document saved there changed what every window shows.
  if (remote_->forward_later(
          request.method, request.params,
          [this, permit, window = request.window,
           synced = synced_event(request.method, request.params), later](bridge::Reply reply) {
            tell_other_windows(window, synced, reply);
            later(std::move(reply));
          })) {
    return std::nullopt;
  }
  // The engineer link's methods, and while following the local changes that wait until the user
  // leaves.
  if (auto outcome = remote_->handle_request(request.method, request.params)) {
    tell_other_windows(request.window, synced_event(request.method, request.params), *outcome);
    return std::move(*outcome);
  }
  if (auto outcome = handle_native(request)) {
    return std::move(*outcome);
  }
  return handle_data(request);
}

// These are answered even while a data operation holds the app.
bridge::MethodOutcome Application::handle_ungated(const Request& request) {
  if (request.method == "flushed") {
    if (const auto request_id = request.params["requestId"].as_uint64()) {
      shell_.flush_slot(request.window)
          .complete(*request_id, bridge::flag_param(request.params, "ok"));
    }
    return bridge::null_reply();
  }
  if (bridge::tier_of(request.method) == bridge::Tier::updater) {
    return shell_.updater.handle_request(request.method, request.window, request.params);
  }
  if (request.method == "frame_ack") {
    shell_.frame_gate.ack_frame();
    return bridge::null_reply();
  }
  return bridge::pass;
}

Result<remote::WritePermit> Application::check_request_gate() {
  if (shell_.maintenance) {
    return fail(std::string(remote::app_data_busy));
  }
  return shell_.data_gate.enter_write();
}

bridge::MethodOutcome Application::handle_native(const Request& request) {
  const auto& [window, method, params] = request;
  const auto tier = bridge::tier_of(method);
  if (tier == bridge::Tier::discord) {
    return bridge::Reply(json::Raw{TRY(discord_app::handle_request(*discord_, method, params))});
  }
  if (tier != bridge::Tier::native) {
    return bridge::pass;
  }
  if (auto outcome = native::handle_desktop_request(shell_.platform, method, params)) {
    return outcome;
  }
  if (auto outcome = max_.handle_request(method, params)) {
    return outcome;
  }
  if (auto outcome = files_.handle_request(method, params)) {
    return outcome;
  }
  if (auto outcome = overlay::handle_control_request(*overlay_, method, params)) {
    return outcome;
  }
  if (auto outcome = overlay_window_.handle_request(method, params)) {
    return outcome;
  }
  return native::handle_window_request(shell_, window, method, params);
}

bridge::Reply Application::handle_data(const Request& request) {
  const auto& [window, method, params] = request;
  if (method == "engine_command") {
    TRY(files_.check_engine_command_paths(params));
  }
  auto outcome = bridge::dispatch(method, params, shell_.data_dir, [this](engine::Command command) {
    shell_.send_engine_command(std::move(command));
  });
  if (!outcome) {
    return fail("unknown request: {}", method);
  }
  tell_other_windows(request.window, synced_event(request.method, request.params), *outcome);
  return std::move(*outcome);
}

void Application::tell_other_windows(const std::string& window,
                                     const std::optional<std::string>& synced,
                                     const bridge::Reply& reply) {
  if (synced && reply.has_value()) {
    shell_.subscribers.broadcast_except(*synced, window);
  }
}

}  // namespace corvane::application
