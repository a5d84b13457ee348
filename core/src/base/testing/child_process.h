#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace corvane::testing {

// A forked child that runs `work`, hands back the text it gives and then waits to be killed: a
// stand-in for another running program and, once killed, for one that died without cleaning up.
// Whatever `work` holds must outlive its return: the child never unwinds.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<std::string()>& work);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // What `work` gave; empty when the child could not be started.
  const std::string& said() const { return said_; }
  // Kills the child and waits until it is gone.
  void kill();

 private:
  pid_t pid_ = -1;
  std::string said_;
};

}  // namespace corvane::testing
