#pragma once

#include <cstdint>
#include <optional>

#include <sys/types.h>

#include "base/file.h"
#include "base/result.h"

namespace corvane::endurance {

// `corvane-devtools bridge` as a child of this process: the whole program without a window, on a
// data folder and GT7 ports of the caller's choosing. Its standard output and error are appended to
// `log`, where its "listening on" line is looked for. A program still running when this object goes
// is killed, and so is it when this process dies.
class BridgeProcess {
 public:
  struct Options {
    Path devtools;
    Path data_dir;
    Path log;
    uint16_t gt7_receive_port = 0;
    uint16_t gt7_send_port = 0;
  };

  // Returns once the program listens; fails when it ends first, or after half a minute.
  static Result<BridgeProcess> start(const Options& options);

  BridgeProcess(BridgeProcess&& other) noexcept;
  BridgeProcess& operator=(BridgeProcess&&) = delete;
  ~BridgeProcess();

  pid_t pid() const { return pid_; }
  // Of its WebSocket, on 127.0.0.1.
  uint16_t port() const { return port_; }

  // False once it has ended, whatever ended it.
  bool running();

  // SIGKILL, then waits for it to be gone.
  void kill_now();

  // SIGTERM, as a user's logout would send it. Fails when it does not end within the patience, or
  // ends any other way than with status 0.
  Status stop();

 private:
  BridgeProcess(pid_t pid, uint16_t port) : pid_(pid), port_(port) {}

  pid_t pid_;
  uint16_t port_;
  std::optional<int> wait_status_;
};

}  // namespace corvane::endurance
