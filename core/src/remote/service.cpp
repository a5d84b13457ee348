#include "remote/service.h"

#include "base/json.h"
#include "bridge/dispatch.h"
#include "remote/link_state.h"
#include "remote/method_tables.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

// Threads for the link's long tasks: the accept loop, each connection in admission or served,
// the follow task, and the endpoints' closes. Admission bounds them.
constexpr size_t max_link_threads = 32;
constexpr size_t max_request_threads = max_engineers * max_engineer_requests;

std::string text_param(const json::Value& params, std::string_view name) {
  const std::string* text = params[name].as_string();
  return text ? *text : std::string();
}

}  // namespace

RemoteService::RemoteService(ServiceOptions options)
    : options_(std::move(options)),
      role_(std::make_unique<Role>()),
      requests_("gt7-remote", max_request_threads),
      tasks_("gt7-remote", max_link_threads) {
  status_.relay = !options_.relay.empty();
}

RemoteService::~RemoteService() {
  stop_sharing();
  disconnect();
  tasks_.stop();
  requests_.stop();
}

void RemoteService::set_command_sender(engine::CommandSender sender) {
  const std::lock_guard lock(commands_mutex_);
  commands_ = std::move(sender);
}

void RemoteService::send_command(engine::Command command) const {
  std::optional<engine::CommandSender> sender;
  {
    const std::lock_guard lock(commands_mutex_);
    sender = commands_;
  }
  if (sender) {
    std::ignore = sender->send(std::move(command));
  }
}

RemoteStatus RemoteService::status() const {
  const std::lock_guard lock(status_mutex_);
  return status_;
}

void RemoteService::publish_status(RemoteStatus status) {
  status.relay = !options_.relay.empty();
  std::string event;
  {
    const std::lock_guard lock(status_mutex_);
    if (status_ == status) {
      return;
    }
    event = status_event(status);
    status_ = std::move(status);
  }
  options_.sink(event);
}

void RemoteService::close_endpoint(std::shared_ptr<peer::Endpoint> endpoint, Milliseconds delay) {
  post([endpoint = std::move(endpoint), delay] {
    if (delay.count() > 0) {
      StopFlag never;
      never.wait_for(delay);
    }
    endpoint->close();
  });
}

bridge::MethodOutcome RemoteService::handle_request(std::string_view method,
                                                    const json::Value& params) {
  if (method.starts_with("remote_")) {
    if (method == "remote_status") {
      const RemoteStatus current = status();
      if (current.role == RemoteRole::engineer) {
        const std::lock_guard lock(driver_state_mutex_);
        if (last_driver_state_) {
          options_.sink(*last_driver_state_);
        }
      }
      return bridge::reply(current);
    }
    if (method == "remote_connect") {
      return bridge::reply(connect(text_param(params, "code"), text_param(params, "name")));
    }
    if (method == "remote_disconnect") {
      disconnect();
      return bridge::null_reply();
    }
    if (method == "remote_share_start") {
      return bridge::reply(start_sharing(text_param(params, "name")));
    }
    if (method == "remote_share_stop") {
      stop_sharing();
      return bridge::null_reply();
    }
    if (method == "remote_sync_source") {
      return bridge::reply(sync_source());
    }
    if (method == "remote_driver_state") {
      return driver_state(params);
    }
  }
  if (method == "copy_synced_session") {
    return copy_synced(params);
  }
  if (following()) {
    if (listed(forwarded_methods, method)) {
      auto [reply_to, reply] = make_channel<bridge::Reply>(1);
      forward(method, params, [reply_to = std::move(reply_to)](bridge::Reply answer) {
        std::ignore = reply_to.send(std::move(answer));
      });
      return reply.receive().value_or(fail(std::string(connection_lost)));
    }
    if (listed(not_while_following, method)) {
      return fail(std::string(not_while_following_error));
    }
    return bridge::pass;
  }
  if (method == "remote_screen" || method == "remote_message") {
    return fail("not connected to a driver");
  }
  return bridge::pass;
}

// The link that the role holds while following, with a connection up and not stopping.
std::optional<json::Value> RemoteService::sync_source() {
  const std::lock_guard lock(role_mutex_);
  const auto* link = std::get_if<DriverLink>(&role_->value);
  if (!link || link->shared->stop->is_set()) {
    return std::nullopt;
  }
  const std::lock_guard requests_lock(link->shared->requests_mutex);
  if (!link->shared->requests) {
    return std::nullopt;
  }
  return json::parse(json::object("generation", link->generation, "id", link->id).text).value();
}

bridge::MethodOutcome RemoteService::copy_synced(const json::Value& params) {
  const std::lock_guard lock(role_mutex_);
  const auto* link = std::get_if<DriverLink>(&role_->value);
  if (!link || text_param(params, "sourceId") != link->id ||
      text_param(params, "generation") != link->generation || link->shared->stop->is_set()) {
    return fail("cancelled");
  }
  {
    const std::lock_guard requests_lock(link->shared->requests_mutex);
    if (!link->shared->requests) {
      return fail("cancelled");
    }
  }
  auto outcome =
      bridge::dispatch("copy_session", params, options_.data_dir, [](engine::Command) {});
  if (!outcome) {
    return fail("copy unavailable");
  }
  return outcome;
}

bridge::Reply RemoteService::driver_state(const json::Value& params) {
  const std::string event =
      json::object("d", json::object("game", params["game"], "screen", params["screen"]), "t",
                   "driverState")
          .text;
  {
    const std::lock_guard lock(role_mutex_);
    const auto* session = std::get_if<std::shared_ptr<SharingSession>>(&role_->value);
    if (!session) {
      return bridge::null_reply();
    }
    const std::lock_guard cache_lock((*session)->driver_state_mutex);
    (*session)->driver_state = event;
  }
  broadcast_event(event);
  return bridge::null_reply();
}

bool RemoteService::forward_later(std::string_view method, const json::Value& params,
                                  ReplyTo reply_to) {
  if (!following() || !listed(forwarded_methods, method)) {
    return false;
  }
  forward(method, params, std::move(reply_to));
  return true;
}

void RemoteService::forward(std::string_view method, const json::Value& params, ReplyTo reply_to) {
  const uint64_t id = take_id();
  std::string request = wire::frame_message(
      wire::Kind::request, json::object("id", id, "method", method, "params", params).text);
  // The driver's reader would end the link over it.
  if (request.size() - wire::header_size + 1 > wire::max_message) {
    return reply_to(fail("the request is too large to send"));
  }
  std::shared_ptr<LinkShared> shared;
  std::string_view refusal;
  bool added = false;
  {
    const std::lock_guard lock(role_mutex_);
    const auto* link = std::get_if<DriverLink>(&role_->value);
    if (link) {
      shared = link->shared;
      const std::lock_guard requests_lock(shared->requests_mutex);
      if (shared->requests) {
        // Added under the requests lock: a connection that ends takes the slot first and then
        // fails what is in the table, so no request is left without an answer.
        shared->pending.add(id, SteadyClock::now() + options_.timing.reply, reply_to);
        added = true;
        if (shared->requests->send(std::move(request))) {
          return;
        }
      }
    }
    refusal = !link ? "not connected" : driver_unreachable;
  }
  // The reply goes out with no lock of the link held.
  if (added) {
    shared->pending.answer(id, fail(std::string(refusal)));
  } else {
    reply_to(fail(std::string(refusal)));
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
      post([connection = engineer.connection] {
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

void RemoteService::update_engineers() {
  std::optional<RemoteStatus> sharing;
  {
    const std::lock_guard lock(role_mutex_);
    const auto* session = std::get_if<std::shared_ptr<SharingSession>>(&role_->value);
    if (!session) {
      return;
    }
    std::vector<EngineerStatus> engineers;
    {
      const std::lock_guard registry_lock((*session)->registry_mutex);
      for (const EngineerEntry& entry : (*session)->registry) {
        engineers.push_back(
            {.id = entry.id, .name = entry.name, .path = connection_path(*entry.connection)});
      }
    }
    sharing = RemoteStatus::sharing((*session)->code, std::move(engineers));
  }
  publish_status(std::move(*sharing));
}

void RemoteService::keep_driver_state(std::string event) {
  const std::lock_guard lock(driver_state_mutex_);
  last_driver_state_ = std::move(event);
}

std::string connection_path(const peer::Connection& connection) {
  return connection.path() == peer::Path::direct ? "direct" : "relay";
}

}  // namespace corvane::remote
