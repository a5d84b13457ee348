#pragma once

#include <functional>
#include <memory>

#include "application/application.h"
#include "base/scope_exit.h"
#include "platform/headless.h"

namespace corvane::devtools {

// Stands in for the windows: serves the page to browsers on this machine, and takes each WebSocket
// as a subscribed main window whose frames are not paced. It adds one request, `dev_dialog {path}`,
// which sets the answer of the next file dialog. SIGINT and SIGTERM end the platform's event loop.
//
// It must outlive the application, whose threads answer through it.
class DevServer {
 public:
  DevServer(platform::HeadlessPlatform& platform, const assets::AssetTable& assets);
  ~DevServer();

  // On 127.0.0.1 only. Gives the port, which the system chooses when `port` is 0.
  Result<uint16_t> listen(uint16_t port);

  // Serves on a thread of its own for as long as the result lives.
  ScopeExit<std::function<void()>> serve(application::Application& application);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvane::devtools
