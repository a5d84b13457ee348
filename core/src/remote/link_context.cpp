/*
 * Keeps what the link's tasks share: options, command sender, current status and two thread pools.
 * The sender and the status each have a mutex, held only to copy, compare or replace the value,
 * and calls out to the engine or the sink follow after it is released. The free functions open an
 * endpoint from the options and name a connection's path.
 */
#include "remote/link_context.h"

#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

// Admission bounds the long tasks.
constexpr size_t max_link_threads = 32;
constexpr size_t max_request_threads = max_engineers * max_engineer_requests;

}  // namespace

LinkContext::LinkContext(ServiceOptions options)
    : options_(std::move(options)),
      requests_("gt7-remote", max_request_threads),
      tasks_("gt7-remote", max_link_threads) {
  status_.relay = !options_.relay.empty();
}

void LinkContext::stop() {
  // Long tasks end first, so the request pool is still running while they finish.
  tasks_.stop();
  requests_.stop();
}

void LinkContext::set_command_sender(engine::CommandSender sender) {
  const std::lock_guard lock(commands_mutex_);
  commands_ = std::move(sender);
}

void LinkContext::send_command(engine::Command command) const {
  std::optional<engine::CommandSender> sender;
  {
    const std::lock_guard lock(commands_mutex_);
    // Copied so that the send runs without the lock; before a sender is set, commands are dropped.
    sender = commands_;
  }
  if (sender) {
    std::ignore = sender->send(std::move(command));
  }
}

RemoteStatus LinkContext::status() const {
  const std::lock_guard lock(status_mutex_);
  return status_;
}

void LinkContext::publish_status(RemoteStatus status) {
  // Filled in before the comparison, so a caller's default status does not differ merely by its
  // relay flag.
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
  // Called without the status lock, so a sink that asks for status() does not deadlock.
  options_.sink(event);
}

void LinkContext::close_endpoint(std::shared_ptr<peer::Endpoint> endpoint, Milliseconds delay) {
  // The task owns a share of the endpoint, keeping it alive through the delay, which occupies one
  // pool thread.
  post([endpoint = std::move(endpoint), delay, clock = timing().clock] {
    if (delay.count() > 0) {
      clock->pause(delay);
    }
    endpoint->close();
  });
}

Result<std::unique_ptr<peer::Endpoint>> open_endpoint(const ServiceOptions& options,
                                                      Milliseconds online_wait) {
  if (!options.endpoints) {
    return fail("cannot open the connection: this build has no peer link");
  }
  auto endpoint = options.endpoints({
      .relay = options.relay,
      .alpn = std::string(wire::protocol_name),
      .handshake_timeout = options.timing.hello,
      .online_wait = online_wait,
      .clock = options.timing.clock,
  });
  if (!endpoint) {
    return fail("cannot open the connection: {}", endpoint.error());
  }
  return std::move(*endpoint);
}

std::string connection_path(const peer::Connection& connection) {
  return connection.path() == peer::Path::direct ? "direct" : "relay";
}

}  // namespace corvane::remote
