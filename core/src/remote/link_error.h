#pragma once

#include <string>

#include "base/json/describe.h"

namespace corvane::remote {

// The words by which the link's failures reach this app's page, which turns each into the
// driver's language. A driver's refusal travels to the engineer's app as one of the first three;
// "unreachable" leads the words of the network that failed.
enum class LinkError {
  bad_code,
  version,
  full,
  timeout,
  unreachable,
  sharing_stopped,
  gave_up,
  busy,
  not_while_following,
  cancelled,
};
JSON_ENUM(LinkError, "badCode", "version", "full", "timeout", "unreachable", "sharingStopped",
          "gaveUp", "busy", "notWhileFollowing", "cancelled")

inline std::string link_error(LinkError error) {
  return std::string(json::name_of(error));
}

}  // namespace corvane::remote
