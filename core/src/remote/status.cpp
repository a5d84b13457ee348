/*
 * Builds the status of the link and turns it into the text of the "remote" event. Each factory
 * fills in the members of its own role and leaves `relay` false, so a caller with a relay sets it
 * afterwards. The event text nests the status under "d", with its members written by `json_write`.
 */
#include "remote/status.h"

#include "base/json.h"

namespace corvane::remote {

RemoteStatus RemoteStatus::sharing(std::string code, std::vector<EngineerStatus> engineers) {
  return {.role = RemoteRole::sharing, .code = std::move(code), .engineers = std::move(engineers)};
}

RemoteStatus RemoteStatus::engineer(std::string state, std::optional<std::string> driver,
                                    std::optional<std::string> path,
                                    std::optional<std::string> error) {
  return {.role = RemoteRole::engineer,
          .state = std::move(state),
          .driver = std::move(driver),
          .path = std::move(path),
          .error = std::move(error)};
}

void json_write(json::Writer& writer, const RemoteStatus& status) {
  writer.begin_object();
  // The key order is kept by hand through the order of these calls, so a new member goes in at its
  // alphabetical place, as `error` sits between `driver` and `path`.
  switch (status.role) {
    case RemoteRole::off:
      writer.member("relay", status.relay);
      writer.member("role", "off");
      break;
    case RemoteRole::sharing:
      writer.member("code", status.code);
      writer.key("engineers");
      writer.begin_array();
      for (const EngineerStatus& engineer : status.engineers) {
        writer.value(json::object("id", engineer.id, "name", engineer.name, "path", engineer.path));
      }
      writer.end_array();
      writer.member("relay", status.relay);
      writer.member("role", "sharing");
      break;
    case RemoteRole::engineer:
      // An empty optional is still written, as null, so an engineer's status has the same six
      // members in every state.
      writer.member("driver", status.driver);
      writer.member("error", status.error);
      writer.member("path", status.path);
      writer.member("relay", status.relay);
      writer.member("role", "engineer");
      writer.member("state", status.state);
      break;
  }
  writer.end_object();
}

std::string status_event(const RemoteStatus& status) {
  return json::object("d", status, "t", "remote").text;
}

}  // namespace corvane::remote
