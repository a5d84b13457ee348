/*
 * Keeps an app in at most one role of the engineer link and moves it between off, sharing and
 * following. A start claims the role under the role lock, does its blocking work without it, then
 * locks again and checks that the role still holds the same object; a stop takes the object out,
 * which is how the starting thread learns that it was cancelled. Window requests enter by
 * handle_request(), which answers the link's own rows here, forwards or refuses others while
 * following, and refuses or passes on the rest. The engine's output bypasses the role and goes
 * through share_reach_ to the engineers' queues and the frame board.
 */
#include "remote/service.h"

#include "base/json.h"
#include "base/text.h"
#include "bridge/dispatch.h"
#include "bridge/method.h"
#include "logging/log.h"
#include "remote/engineer_commands.h"
#include "remote/following.h"
#include "remote/link_context.h"
#include "remote/link_error.h"
#include "remote/request_gate.h"
#include "remote/sharing.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

constexpr logging::Target logger("gt7::remote");

}  // namespace

RemoteService::RemoteService(ServiceOptions options)
    : link_(std::make_unique<LinkContext>(std::move(options))) {}

// Each of the two calls does nothing unless the role is its own, so both can be made whatever the
// role is. They come before the link stops because ending a share or a follow still uses the link,
// for example to close an endpoint or to send a command.
RemoteService::~RemoteService() {
  stop_sharing();
  disconnect();
  link_->stop();
}

void RemoteService::set_command_sender(engine::CommandSender sender) {
  link_->set_command_sender(std::move(sender));
}

RemoteStatus RemoteService::status() const {
  return link_->status();
}

void RemoteService::publish_status(RemoteStatus status) {
  link_->publish_status(std::move(status));
}

template <typename Side>
std::shared_ptr<Side> RemoteService::role_as() const {
  // The caller gets its own shared pointer, so the side stays alive after the lock is released
  // even if another thread clears the role at once. Null means that the role is something else.
  const std::lock_guard lock(role_mutex_);
  const auto* side = std::get_if<std::shared_ptr<Side>>(&role_);
  return side ? *side : nullptr;
}

bridge::MethodOutcome RemoteService::handle_request(std::string_view method,
                                                    const json::Value& params) {
  const bridge::MethodRow* const row = link_methods().find(method);
  if (!row) {
    return bridge::pass;
  }
  // These rows are looked at before the following check, so that a follower can still ask for the
  // status or disconnect; their requests are answered here and not sent to the driver.
  if (const auto* const own = row->as<bridge::HostMethod<RemoteService>>()) {
    return own->answer(*this, {.window = {}, .params = params, .policy = row->policy});
  }
  if (following()) {
    if (row->policy.following == bridge::WhileFollowing::forwarded) {
      auto [reply_to, reply] = make_channel<bridge::Reply>(1);
      forward(method, params, [reply_to = std::move(reply_to)](bridge::Reply answer) {
        std::ignore = reply_to.send(std::move(answer));
      });
      return reply.receive().value_or(fail(std::string(connection_lost)));
    }
    if (row->policy.following == bridge::WhileFollowing::refused) {
      return fail(link_error(LinkError::not_while_following));
    }
    return bridge::pass;
  }
  // The link's own methods that go to a driver have nobody to reach without one.
  if (row->policy.tier == bridge::Tier::remote &&
      row->policy.following == bridge::WhileFollowing::forwarded) {
    return fail("not connected to a driver");
  }
  return bridge::pass;
}

// Nested in RemoteService, so that these functions can reach its private members, such as
// copy_synced(), and the table below can still name them as plain functions.
struct RemoteService::Answers {
  static bridge::Reply status(RemoteService& link, const bridge::WindowCall&) {
    const RemoteStatus current = link.status();
    if (current.role == RemoteRole::engineer) {
      // A window that asks for the status also gets the driver state that the follow holds, if
      // there is one; it goes to the sink before the status is returned.
      const std::shared_ptr<Following> follow = link.role_as<Following>();
      if (const auto state = follow ? follow->driver_state() : std::nullopt) {
        link.link_->options().sink(*state);
      }
    }
    return bridge::reply(current);
  }

  static bridge::Reply connect(RemoteService& link, const bridge::WindowCall& call) {
    return bridge::reply(link.connect(bridge::string_param(call.params, "code"),
                                      bridge::string_param(call.params, "name")));
  }

  static bridge::Reply disconnect(RemoteService& link, const bridge::WindowCall&) {
    link.disconnect();
    return bridge::null_reply();
  }

  static bridge::Reply share_start(RemoteService& link, const bridge::WindowCall& call) {
    return bridge::reply(link.start_sharing(bridge::string_param(call.params, "name")));
  }

  static bridge::Reply share_stop(RemoteService& link, const bridge::WindowCall&) {
    link.stop_sharing();
    return bridge::null_reply();
  }

  static bridge::Reply sync_source(RemoteService& link, const bridge::WindowCall&) {
    return bridge::reply(link.sync_source());
  }

  static bridge::Reply driver_state(RemoteService& link, const bridge::WindowCall& call) {
    return link.driver_state(call.params);
  }

  static bridge::Reply copy_synced(RemoteService& link, const bridge::WindowCall& call) {
    return link.copy_synced(call.params);
  }
};

namespace {

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::remote;
using Row = bridge::HostMethod<RemoteService>;
using Answers = RemoteService::Answers;

// Looked up by name through link_methods(). All eight are marked `local`, so forward_later()
// answers false for them and they are left to handle_request().
constexpr auto rows = std::to_array<Row>({
    {"remote_status", Answers::status, remote, local, denied},
    {"remote_connect", Answers::connect, remote, local, denied},
    {"remote_disconnect", Answers::disconnect, remote, local, denied},
    {"remote_share_start", Answers::share_start, remote, local, denied},
    {"remote_share_stop", Answers::share_stop, remote, local, denied},
    {"remote_sync_source", Answers::sync_source, remote, local, denied},
    {"remote_driver_state", Answers::driver_state, remote, local, denied},
    {"copy_synced_session", Answers::copy_synced, remote, local, denied},
});

}  // namespace

constinit const bridge::MethodGroup RemoteService::methods = rows;

const bridge::MethodIndex& link_methods() {
  static const std::array own{&RemoteService::methods, &driver_methods};
  static const bridge::MethodIndex index =
      bridge::MethodIndex::of_or_stop({bridge::bridge_groups(), own});
  return index;
}

Result<std::string> RemoteService::start_sharing(std::string_view name) {
  const auto share =
      std::make_shared<Sharing>(*link_, std::string(first_chars(name, max_name_chars)));
  {
    const std::lock_guard lock(role_mutex_);
    // Starting again while live answers the code already in use and ignores the new name. A share
    // that is still opening has no live code, so a second start in that time gets busy.
    if (const auto* sharing = std::get_if<std::shared_ptr<Sharing>>(&role_)) {
      if (auto code = (*sharing)->live_code()) {
        return *code;
      }
      return fail(link_error(LinkError::busy));
    }
    if (!std::holds_alternative<std::monostate>(role_)) {
      return fail(link_error(LinkError::busy));
    }
    role_ = share;
  }
  // The role is claimed before this call, so that another start or connect is turned down while it
  // blocks, and the lock is not held, so that stop_sharing() can get in. Whether it did is found
  // out below by comparing pointers.
  auto code = share->open();
  const std::lock_guard lock(role_mutex_);
  const auto* sharing = std::get_if<std::shared_ptr<Sharing>>(&role_);
  const bool ours = sharing && *sharing == share;
  if (!code) {
    if (ours) {
      role_ = std::monostate{};
    }
    return code;
  }
  if (!ours || !share->go_live()) {
    share->stop();
    return fail(link_error(LinkError::cancelled));
  }
  // The engine's thread gets the share only once it is live. Engineers may have been registered
  // since open(), when publish_engineers() still published nothing, so it is called once more
  // here.
  share_reach_.set(share->reach());
  share->publish_engineers();
  logger.info("sharing started");
  return code;
}

void RemoteService::stop_sharing() {
  std::shared_ptr<Sharing> share;
  {
    const std::lock_guard lock(role_mutex_);
    auto* sharing = std::get_if<std::shared_ptr<Sharing>>(&role_);
    if (!sharing) {
      return;
    }
    share = std::move(*sharing);
    role_ = std::monostate{};
    share_reach_.set(nullptr);
  }
  share->stop();
}

Result<std::string> RemoteService::connect(std::string_view code_text, std::string_view name) {
  // Parsed before the disconnect, so that a mistyped code leaves a running follow as it is.
  wire::EngineerCode code = TRY(wire::parse_engineer_code(code_text));
  disconnect();
  const auto follow = std::make_shared<Following>(*link_, std::move(code),
                                                  std::string(first_chars(name, max_name_chars)));
  {
    const std::lock_guard lock(role_mutex_);
    if (std::holds_alternative<std::shared_ptr<Sharing>>(role_)) {
      return fail("stop sharing your own session first");
    }
    if (!std::holds_alternative<std::monostate>(role_)) {
      return fail(link_error(LinkError::busy));
    }
    role_ = follow;
  }
  // A disconnect that comes next publishes after it.
  follow->publish(RemoteStatus::engineer("connecting"));

  Result<DialedDriver> dialed = follow->dial();
  // Asking waits for the connection's own lock; the role lock is not held for that.
  std::string path = dialed ? connection_path(*dialed->connection) : std::string();
  {
    const std::lock_guard lock(role_mutex_);
    const auto* following = std::get_if<std::shared_ptr<Following>>(&role_);
    // A later connect or share owns the role and the status once this one is no longer ours.
    if (following && *following == follow) {
      if (dialed) {
        // Done under the role lock and only for the follow that still owns the role, so a
        // disconnect() falls either wholly before this or wholly after it.
        following_ = true;
        follow->link_up(*dialed, std::move(path));
        return dialed->driver;
      }
      role_ = std::monostate{};
      follow->leave();
    }
  }
  // The dial's own error wins over cancelled, even when the follow had been abandoned.
  if (!dialed) {
    return fail(dialed.error());
  }
  // The dial got through but the role is gone: link_up() was not called, so the new connection is
  // closed here.
  dialed->connection->close(wire::close_ordinary, "");
  return fail(link_error(LinkError::cancelled));
}

void RemoteService::disconnect() {
  std::shared_ptr<Following> follow;
  bool linked = false;
  {
    // The "off" goes out under the role lock, so that it is never followed by an older status
    // of a connect that this ends.
    const std::lock_guard lock(role_mutex_);
    auto* following = std::get_if<std::shared_ptr<Following>>(&role_);
    if (!following) {
      return;
    }
    follow = std::move(*following);
    role_ = std::monostate{};
    following_ = false;
    linked = follow->leave();
  }
  // Only when leave() answers true is there a link to end; the local engine is then asked for a
  // snapshot, since its output was held back while following.
  if (linked) {
    follow->end_link();
    link_->send_command(engine::RequestSnapshot{});
  }
}

// While following, with a connection up.
std::optional<json::Value> RemoteService::sync_source() {
  const std::shared_ptr<Following> follow = role_as<Following>();
  return follow ? follow->sync_source() : std::nullopt;
}

bridge::Reply RemoteService::copy_synced(const json::Value& params) {
  const std::shared_ptr<Following> follow = role_as<Following>();
  // Both ids must be those of the current follow, so a request made for an earlier source is not
  // carried out on the present one. The copy itself runs the ordinary copy_session method on this
  // app's own data folder, with engine commands dropped.
  if (!follow || !follow->is_source(bridge::string_param(params, "sourceId"),
                                    bridge::string_param(params, "generation"))) {
    return fail(link_error(LinkError::cancelled));
  }
  auto outcome =
      bridge::dispatch("copy_session", params, link_->options().data_dir, [](engine::Command) {});
  if (!outcome) {
    return fail("copy unavailable");
  }
  return std::move(*outcome);
}

bridge::Reply RemoteService::driver_state(const json::Value& params) {
  const std::string event =
      json::object("d", json::object("game", params["game"], "screen", params["screen"]), "t",
                   driver_state_event)
          .text;
  const std::shared_ptr<Sharing> share = role_as<Sharing>();
  if (!share) {
    return bridge::null_reply();
  }
  // Kept before it is broadcast: an engineer who registers in between gets the state twice,
  // whereas in the other order that engineer would be left with the old one.
  share->keep_driver_state(event);
  broadcast_event(event);
  return bridge::null_reply();
}

bool RemoteService::forward_later(std::string_view method, const json::Value& params,
                                  ReplyTo reply_to) {
  if (!following() || link_methods().while_following(method) != bridge::WhileFollowing::forwarded) {
    return false;
  }
  forward(method, params, std::move(reply_to));
  return true;
}

void RemoteService::forward(std::string_view method, const json::Value& params, ReplyTo reply_to) {
  if (const std::shared_ptr<Following> follow = role_as<Following>()) {
    follow->forward(method, params, std::move(reply_to));
  } else {
    reply_to(fail("not connected"));
  }
}

void RemoteService::broadcast_event(std::string_view event) {
  const std::shared_ptr<ShareReach> reach = share_reach_.get();
  const auto engineers = reach ? reach->engineers.get() : nullptr;
  if (!engineers || engineers->empty()) {
    return;
  }
  const std::string framed = wire::frame_message(wire::Kind::event, event);
  for (const ShareReach::Engineer& engineer : *engineers) {
    if (engineer.outbox->offer(framed) == SendResult::full && engineer.outbox->cut_off()) {
      // A close waits for the link's lock, which its network thread holds while it works.
      link_->post([connection = engineer.connection] {
        if (const auto open = connection.lock()) {
          open->close(wire::close_too_far_behind, wire::reason_too_far_behind);
        }
      });
    }
  }
}

void RemoteService::publish_frame(const engine::TelemetryFrame& frame) {
  const std::shared_ptr<ShareReach> reach = share_reach_.get();
  const auto engineers = reach ? reach->engineers.get() : nullptr;
  if (engineers && !engineers->empty()) {
    reach->frames.put(frame);
  }
}

}  // namespace corvane::remote
