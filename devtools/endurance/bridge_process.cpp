/*
 * Runs the bridge command as a child process, learns its port from its log, and ends it. start()
 * forks, then polls the log until the listening line appears, the child ends or time runs out.
 * running() collects the exit status without blocking and keeps it, and stop(), kill_now() and the
 * destructor rely on it, so that no signal goes to a process id that has already been collected.
 */
#include "bridge_process.h"

#include <csignal>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/descriptor.h"

namespace corvane::endurance {
namespace {

constexpr auto start_patience = std::chrono::seconds(30);
constexpr auto stop_patience = std::chrono::seconds(30);
constexpr auto poll_interval = Milliseconds(20);

// Port 0 lets the system choose, so several programs can run at once; listening_port() finds the
// choice in the log.
std::vector<std::string> command_of(const BridgeProcess::Options& options) {
  return {options.devtools.string(),
          "bridge",
          "--port",
          "0",
          "--data-dir",
          options.data_dir.string(),
          "--gt7-ports",
          std::to_string(options.gt7_receive_port) + "," + std::to_string(options.gt7_send_port)};
}

// Between fork and exec only calls that are safe in a child of a threaded process.
[[noreturn]] void become_program(char* const* command, int output) {
  // Linux sends this signal when the thread that forked ends, not just its process, so start()
  // belongs on a thread that outlives the child.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The log was opened close-on-exec, but the copies made by dup2 are not, so they survive execv.
  dup2(output, STDOUT_FILENO);
  dup2(output, STDERR_FILENO);
  execv(command[0], command);
  // Unlike exit(), this does not run the parent's exit handlers or flush its copied buffers in the
  // child.
  _exit(127);
}

// `from` is the log's size before the start. The log is appended to, and an earlier run's line
// would give a stale port.
std::optional<uint16_t> listening_port(const Path& log, size_t from) {
  const auto text = read_file(log);
  if (!text || text->size() <= from) {
    return std::nullopt;
  }
  static const std::regex line(R"(listening on http://127\.0\.0\.1:(\d+))");
  std::smatch found;
  const std::string fresh = text->substr(from);
  if (!std::regex_search(fresh, found, line)) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(std::stoul(found[1]));
}

}  // namespace

Result<BridgeProcess> BridgeProcess::start(const Options& options) {
  const size_t log_size = read_file(options.log).value_or("").size();
  const Descriptor output(
      open(options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, File::default_mode));
  if (!output) {
    return fail("cannot open {}: {}", options.log.string(), os_error_text());
  }
  // Built before the fork, since allocating in the child of a threaded process can deadlock.
  // `command` points into `words`, which must stay unchanged until execv.
  std::vector<std::string> words = command_of(options);
  std::vector<char*> command;
  for (std::string& word : words) {
    command.push_back(word.data());
  }
  command.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) {
    return fail("cannot start the program: {}", os_error_text());
  }
  if (pid == 0) {
    become_program(command.data(), output.get());
  }
  // Owns the child from here on, so each failing return below kills and collects it through the
  // destructor.
  BridgeProcess program(pid, 0);
  const Instant give_up = SteadyClock::now() + start_patience;
  while (SteadyClock::now() < give_up) {
    if (const auto port = listening_port(options.log, log_size)) {
      program.port_ = *port;
      return program;
    }
    if (!program.running()) {
      return fail("the program ended before it listened; see {}", options.log.string());
    }
    std::this_thread::sleep_for(poll_interval);
  }
  return fail("the program did not listen within {} s; see {}", start_patience.count(),
              options.log.string());
}

// The source is left with process id 0, so its destructor does not kill the child that has moved.
BridgeProcess::BridgeProcess(BridgeProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)),
      port_(other.port_),
      wait_status_(std::exchange(other.wait_status_, 0)) {}

BridgeProcess::~BridgeProcess() {
  if (pid_ > 0) {
    kill_now();
  }
}

bool BridgeProcess::running() {
  if (pid_ <= 0) {
    return false;
  }
  // Asked until the status is known and never after: once collected, the id may pass to another
  // process.
  if (!wait_status_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      wait_status_ = status;
    }
  }
  return !wait_status_;
}

void BridgeProcess::kill_now() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Blocks until the child is gone, which leaves no zombie behind.
    waitpid(pid_, &status, 0);
    wait_status_ = status;
  }
}

Status BridgeProcess::stop() {
  if (running()) {
    ::kill(pid_, SIGTERM);
  }
  const Instant give_up = SteadyClock::now() + stop_patience;
  while (running()) {
    if (SteadyClock::now() > give_up) {
      kill_now();
      return fail("the program did not end within {} s of SIGTERM", stop_patience.count());
    }
    std::this_thread::sleep_for(poll_interval);
  }
  const int status = *wait_status_;
  // The exit status has a meaning only for a child that exited by itself, so a signal is ruled out
  // first.
  if (WIFSIGNALED(status)) {
    return fail("the program ended with signal {}", WTERMSIG(status));
  }
  if (WEXITSTATUS(status) != 0) {
    return fail("the program ended with status {}", WEXITSTATUS(status));
  }
  return {};
}

}  // namespace corvane::endurance
