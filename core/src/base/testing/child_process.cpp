/*
 * The child sends its text through a pipe, ended by a newline, and the constructor blocks until
 * that has arrived.
 */
#include "base/testing/child_process.h"

#include <csignal>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

namespace corvane::testing {

ChildProcess::ChildProcess(const std::function<std::string()>& work) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) {
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    const std::string text = work() + '\n';
    std::ignore = ::write(pipe_ends[1], text.data(), text.size());
    while (true) {
      ::pause();
    }
  }
  ::close(pipe_ends[1]);
  char c = 0;
  // Stops at the first newline, so only a text of one line arrives whole; a failed fork skips the
  // loop.
  while (pid_ > 0 && ::read(pipe_ends[0], &c, 1) == 1 && c != '\n') {
    said_ += c;
  }
  ::close(pipe_ends[0]);
}

ChildProcess::~ChildProcess() {
  kill();
}

void ChildProcess::kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Makes a second call, such as the destructor's, do nothing.
    pid_ = -1;
  }
}

}  // namespace corvane::testing
