#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include "base/json/value.h"
#include "base/result.h"
#include "base/thread.h"

// The process that carries Discord's REST, gateway, voice transport and end-to-end encryption.
// Messages are JSON objects, one a line, both ways over its standard input and output. It may die
// at any time: the reader then reports `gone` once, and sends fail from then on.
namespace corvane::discord_bot {

// How to start it: the program and its arguments, and extra environment entries (NAME=value).
struct TransportCommand {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
};

class Transport {
 public:
  using OnMessage = std::function<void(json::Value message)>;
  using OnGone = std::function<void()>;

  // The handlers run on the transport's reader thread, one message at a time.
  static Result<std::unique_ptr<Transport>> start(const TransportCommand& command,
                                                  OnMessage on_message, OnGone on_gone);
  // Closes its input, which ends the process; kills it when it has not ended within 2 s.
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // False once the process is gone. Lines are written whole, one caller at a time.
  bool send(std::string_view message_json);
  pid_t pid() const { return pid_; }

 private:
  Transport(pid_t pid, int input, int output, OnMessage on_message, OnGone on_gone);
  void read_lines();

  const pid_t pid_;
  std::mutex input_mutex_;
  int input_;
  const int output_;
  const OnMessage on_message_;
  const OnGone on_gone_;
  std::thread reader_;
};

}  // namespace corvane::discord_bot
