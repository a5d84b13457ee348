#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/clock.h"
#include "base/result.h"

namespace corvane::http {

struct Request {
  // http or https.
  std::string url;
  // Each as "Name: value".
  std::vector<std::string> headers;
  // For the whole transfer. Without it, only a server that is silent for 30 s is given up on.
  std::optional<Milliseconds> timeout;
  // A stop ends the transfer within about a second.
  std::stop_token stop;
};

struct Head {
  int status = 0;
  std::optional<uint64_t> content_length;
};

// The error of get() for a body that ends before its announced length.
inline constexpr std::string_view incomplete_download = "incomplete download";

// Fetches an address and waits until its body has ended. Redirects are followed, but never from
// https to http. `on_head` is called once, before the body, which `on_body` gets piece by piece; an
// error of either ends the transfer and is the result. A status of 400 or more calls neither and
// fails with "<address>: status code <status>".
Status get(const Request& request, const std::function<Status(const Head&)>& on_head,
           const std::function<Status(ByteView)>& on_body);

}  // namespace corvane::http
