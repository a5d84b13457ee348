// The two commands that a page can call.

#include "application/application.h"
#include "application/methods.h"
#include "shell/permissions.h"

namespace corvane::application {

// Permission is checked before the command's name or its parameters are looked at. Each branch
// answers the call itself except the last, where the answer comes from the scheduled request. When
// both keys are missing, the error names "method".
void Application::handle_invoke(platform::Invocation call) {
  if (const Status allowed = shell::check_permission(call.command, call.window, call.from_own_page);
      !allowed) {
    call.respond(fail(allowed.error()));
  } else if (call.command == "subscribe") {
    subscribe(call.window, std::move(call.channel));
    call.respond("null");
  } else if (call.command != "request") {
    call.respond(fail("Command {} not found", call.command));
  } else if (!call.method || !call.params) {
    call.respond(
        fail("command request missing required key {}", call.method ? "params" : "method"));
  } else {
    schedule_request(std::move(call));
  }
}

// The window is registered first, so that the events sent below, and the snapshot asked for at the
// end, can reach it.
void Application::subscribe(const std::string& window, platform::EventChannel channel) {
  shell_.subscribers.subscribe(window, std::move(channel));
  shell_.frame_gate.ack_frame();
  if (shell::is_main_window(window)) {
    shell_.subscribers.send_to(window, shell_.updater.status_event());
    std::optional<storage::RestoreReport> cut_short;
    {
      // The exchange under the lock empties the report, so it is told once even if two
      // subscriptions overlap. It is sent after the lock is released.
      const std::lock_guard lock(cut_short_restore_mutex_);
      cut_short = std::exchange(cut_short_restore_, std::nullopt);
    }
    if (cut_short) {
      shell_.subscribers.send_to(window,
                                 engine::event_to_json(engine::notice::DataRestored{*cut_short}));
    }
  }
  if (shell_.data_operation) {
    shell_.subscribers.send_to(window,
                               engine::event_to_json(engine::notice::Maintenance{.active = true}));
  }
  shell_.send_engine_command(engine::RequestSnapshot{});
}

void Application::schedule_request(platform::Invocation call) {
  // Copied because the call is moved into the closure below, and the row is looked up after that.
  const std::string method = *call.method;
  auto answer = [this, call = std::move(call)] {
    const Respond respond = [respond = call.respond](bridge::Reply reply) {
      if (reply) {
        respond(std::move(reply->text));
      } else {
        respond(fail(std::move(reply.error())));
      }
    };
    // Preset to an error, so that the page still gets a reply if the guarded work ends before it
    // assigns one. An empty result means that `respond` was passed on and will be called later.
    // Parameters that do not parse come back as an error through TRY.
    std::optional<bridge::Reply> result = fail("the request failed unexpectedly");
    run_guarded(*call.method, [&] {
      result = [&]() -> std::optional<bridge::Reply> {
        const Request request{call.window, *call.method, TRY(json::parse(*call.params))};
        return handle_request(request, respond);
      }();
    });
    if (result) {
      respond(std::move(*result));
    }
  };

  // What others wait for must not queue behind them.
  const bridge::MethodRow* const row = program_methods().find(method);
  // Rows of the shell tier are answered on the calling thread. An unknown method has no row and
  // goes to the shared workers, where handle_request answers it.
  if (row && row->policy.tier == bridge::Tier::shell) {
    answer();
  } else {
    (row && row->policy.access.commands_the_engine ? engine_requests_ : shell_.workers)
        .post(std::move(answer));
  }
}

}  // namespace corvane::application
