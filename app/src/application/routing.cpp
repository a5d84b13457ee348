// The road of a request: the first tier that claims its method answers it.

#include <tuple>
#include <type_traits>

#include "application/application.h"
#include "application/methods.h"
#include "bridge/dispatch.h"
#include "remote/link_error.h"

namespace corvane::application {
namespace {

// What the other windows have to load again after a method has succeeded, if anything.
std::optional<std::string_view> saved_by(const bridge::MethodRow& row) {
  switch (row.policy.access.saves) {
    case bridge::Saves::settings:
      return "settings";
    case bridge::Saves::document:
      return "document";
    case bridge::Saves::nothing:
      break;
  }
  return std::nullopt;
}

template <typename Host>
bool host_of(const bridge::MethodRow& row) {
  return row.as<bridge::HostMethod<Host>>() != nullptr;
}

// A road that looks a method up by name in an index of its own reaches only that index's rows.
bool found_in(const bridge::MethodIndex& index, const bridge::MethodRow& row) {
  return index.find(row.name) == &row;
}

// The event that tells the other windows of a method's success, if they have to load again.
std::optional<std::string> synced_event(const bridge::MethodRow& row, const json::Value& params) {
  const auto what = saved_by(row);
  if (!what) {
    return std::nullopt;
  }
  return shell::event_json(
      "synced", json::object("what", *what, "game", params["game"], "origin", params["origin"]));
}

}  // namespace

auto Application::desktop_hosts() {
  return std::tie(shell_.platform, max_, files_, *overlay_, overlay_window_, shell_, *discord_);
}

Status Application::check_roads(const bridge::MethodIndex& methods) {
  const auto on_the_desktop = [this](const bridge::MethodRow& row) {
    return std::apply(
        [&row](auto&... host) {
          return (host_of<std::remove_reference_t<decltype(host)>>(row) || ...);
        },
        desktop_hosts());
  };
  const auto reached = [&](const bridge::MethodRow& row) {
    switch (row.policy.tier) {
      case bridge::Tier::shell:
        return host_of<bridge::PageChannel>(row);
      case bridge::Tier::updater:
        return host_of<shell::Updater>(row) && found_in(shell::Updater::index(), row);
      case bridge::Tier::backup:
        return host_of<native::backup::BackupMethods>(row);
      case bridge::Tier::remote:
        return (host_of<remote::RemoteService>(row) || host_of<const remote::LinkContext>(row)) &&
               found_in(remote::link_methods(), row);
      case bridge::Tier::native:
      case bridge::Tier::discord:
        return on_the_desktop(row);
      case bridge::Tier::data:
        return row.as<bridge::Method>() != nullptr && found_in(bridge::bridge_methods(), row);
      case bridge::Tier::none:
        return row.as<bridge::UnavailableName>() != nullptr &&
               found_in(bridge::bridge_methods(), row);
    }
    return false;
  };
  // While the user follows a driver, the link decides what goes to the driver's app.
  const auto forwarded = [](const bridge::MethodRow& row) {
    return row.policy.following != bridge::WhileFollowing::forwarded ||
           found_in(remote::link_methods(), row);
  };
  for (const auto& [name, row] : methods) {
    if (!reached(*row) || !forwarded(*row)) {
      return fail("no road reaches the answer of the request method {}", name);
    }
  }
  return {};
}

std::optional<bridge::Reply> Application::handle_request(const Request& request,
                                                         const Respond& later) {
  const bridge::MethodIndex& methods = program_methods();
  if (const bridge::MethodRow* const row = methods.find(request.method)) {
    return handle_row(*row, request, later);
  }
  // The updater and the Discord bot tell the page which of their own methods they lack.
  const auto family = methods.tier_of(request.method);
  if (family == bridge::Tier::updater) {
    return shell_.updater.handle_request(request.method, request.window, request.params);
  }
  TRY(check_request_gate());
  if (family == bridge::Tier::discord) {
    return bridge::Reply(
        json::Raw{TRY(discord_app::handle_request(*discord_, request.method, request.params))});
  }
  return fail("unknown request: {}", request.method);
}

std::optional<bridge::Reply> Application::handle_row(const bridge::MethodRow& row,
                                                     const Request& request, const Respond& later) {
  switch (row.policy.tier) {
    case bridge::Tier::shell:
      // These are answered even while a data operation holds the app.
      return *bridge::answer_with<bridge::PageChannel>(*this, &row, request.window, request.params);
    case bridge::Tier::updater:
      return shell_.updater.handle_request(request.method, request.window, request.params);
    case bridge::Tier::backup:
      return handle_backup(row, request);
    default:
      break;
  }
  const auto permit = std::make_shared<remote::WritePermit>(TRY(check_request_gate()));
  // While following a driver, the data methods go to the driver's app. The permit is held until
  // the reply, and a document saved there changed what every window shows.
  if (remote_->forward_later(
          request.method, request.params,
          [this, permit, window = request.window, synced = synced_event(row, request.params),
           later](bridge::Reply reply) {
            tell_other_windows(window, synced, reply);
            later(std::move(reply));
          })) {
    return std::nullopt;
  }
  // The engineer link's methods, and while following the local changes that wait until the user
  // leaves.
  if (auto outcome = remote_->handle_request(request.method, request.params)) {
    tell_other_windows(request.window, synced_event(row, request.params), *outcome);
    return std::move(*outcome);
  }
  switch (row.policy.tier) {
    case bridge::Tier::native:
    case bridge::Tier::discord:
      return handle_desktop(row, request);
    case bridge::Tier::data:
      return handle_data(row, request);
    default:
      return fail("unknown request: {}", request.method);
  }
}

// A backup takes no write permit: its data operation waits for every permit to come back.
bridge::Reply Application::handle_backup(const bridge::MethodRow& row, const Request& request) {
  if (remote_->following() && row.policy.following == bridge::WhileFollowing::refused) {
    // The held previews were checked against the user's own data, which is not in view now.
    backups_.previews().clear();
    return fail(remote::link_error(remote::LinkError::not_while_following));
  }
  if (shell_.maintenance || shell_.data_gate.is_closed()) {
    return fail(std::string(remote::app_data_busy));
  }
  return *bridge::answer_with(backups_, &row, request.window, request.params);
}

void Application::frame_drawn() {
  shell_.frame_gate.ack_frame();
}

void Application::flushed(std::string_view window, uint64_t request_id, bool saved) {
  shell_.flush_slot(window).complete(request_id, saved);
}

Result<remote::WritePermit> Application::check_request_gate() {
  if (shell_.maintenance) {
    return fail(std::string(remote::app_data_busy));
  }
  return shell_.data_gate.enter_write();
}

bridge::Reply Application::handle_desktop(const bridge::MethodRow& row, const Request& request) {
  bridge::MethodOutcome outcome;
  std::apply(
      [&](auto&... host) {
        return ((outcome = bridge::answer_with(host, &row, request.window, request.params)) || ...);
      },
      desktop_hosts());
  if (!outcome) {
    return fail("unknown request: {}", request.method);
  }
  return std::move(*outcome);
}

bridge::Reply Application::handle_data(const bridge::MethodRow& row, const Request& request) {
  const auto& [window, method, params] = request;
  if (row.policy.access.commands_the_engine) {
    TRY(files_.check_engine_command_paths(params));
  }
  auto outcome = bridge::dispatch(method, params, shell_.data_dir, [this](engine::Command command) {
    shell_.send_engine_command(std::move(command));
  });
  if (!outcome) {
    return fail("unknown request: {}", method);
  }
  tell_other_windows(request.window, synced_event(row, request.params), *outcome);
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
