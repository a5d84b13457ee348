#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/descriptor.h"
#include "base/thread.h"

namespace corvane::http::testing {

// A web server on loopback that takes one request at a time, sends the bytes that `answer` makes of
// its path, and closes the connection. `answer` runs on the server's thread.
class CannedServer {
 public:
  explicit CannedServer(std::function<std::string(std::string_view path)> answer);
  ~CannedServer();

  std::string url(std::string_view path) const;

 private:
  void serve() const;

  const std::function<std::string(std::string_view)> answer_;
  Descriptor listener_;
  uint16_t port_ = 0;
  Thread thread_;
};

// A whole response with its content-length.
std::string response(int status, std::string_view body);
std::string redirect_to(std::string_view location);

}  // namespace corvane::http::testing
