/*
 * Runs a child process and exchanges lines of JSON with it over two pipes. `start` spawns the
 * child and hands the parent's pipe ends to a Transport, whose reader thread cuts the output into
 * lines and passes each JSON object to the message handler. Callers of `send` share the input pipe
 * under a mutex, and an input of -1 marks it as closed. Shutdown has a fixed order: close the
 * input, wait for the process, join the reader, close the output.
 */
#include "discord/transport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/json.h"
#include "logging/log.h"

extern char** environ;

namespace corvane::discord_bot {
namespace {

constexpr logging::Target logger("corvane_discord");
constexpr auto end_wait = std::chrono::seconds(2);
// A line longer than this is no message of ours.
constexpr size_t longest_line = 1 << 20;

// A pipe may take just part of the bytes, so the rest is offered again until nothing is left. A
// signal that interrupts the call is no failure.
bool write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

Result<std::unique_ptr<Transport>> Transport::start(const TransportCommand& command,
                                                    OnMessage on_message, OnGone on_gone) {
  if (command.arguments.empty()) {
    return fail("no transport program");
  }
  // Both pipes close on exec, so a child started elsewhere in the program does not hold an end
  // open and hide the end of input. The dup2 copies made below lose that flag and stay open in
  // this child.
  int to_child[2];
  int from_child[2];
  if (::pipe2(to_child, O_CLOEXEC) != 0) {
    return fail("pipe: {}", std::strerror(errno));
  }
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return fail("pipe: {}", std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  // An entry given here replaces the inherited one of its name: the first of two would win.
  const auto given = [&command](std::string_view entry) {
    // The name keeps its '=', so an extra `LOG=a` replaces `LOG=b` but leaves `LOG_DIR=c` alone.
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    return std::any_of(command.environment.begin(), command.environment.end(),
                       [name](const std::string& extra) { return extra.starts_with(name); });
  };
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!given(*entry)) {
      environment.emplace_back(*entry);
    }
  }
  environment.insert(environment.end(), command.environment.begin(), command.environment.end());
  std::vector<char*> argv;
  for (const auto& argument : command.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  // These pointers lead into the strings of `environment`, which must stay unchanged until the
  // spawn is done.
  std::vector<char*> envp;
  for (auto& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  pid_t pid = 0;
  // The error comes back as the return value, not in errno.
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  // The parent now gives up the child's ends. With its own copy of the output's write end open,
  // the reader would wait forever after the child's death.
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  if (spawned != 0) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    return fail("cannot start {}: {}", command.arguments[0], std::strerror(spawned));
  }
  return std::unique_ptr<Transport>(
      new Transport(pid, to_child[1], from_child[0], std::move(on_message), std::move(on_gone)));
}

Transport::Transport(pid_t pid, int input, int output, OnMessage on_message, OnGone on_gone)
    : pid_(pid),
      input_(input),
      output_(output),
      on_message_(std::move(on_message)),
      on_gone_(std::move(on_gone)) {
  reader_ = std::thread([this] {
    name_this_thread("corvane-discord");
    run_guarded("discord transport", [this] { read_lines(); });
    // Reached however the reading ended: end of output, a read error or a line too long. An
    // ordinary shutdown therefore reports `gone` too.
    if (on_gone_) {
      run_guarded("discord transport", on_gone_);
    }
  });
}

Transport::~Transport() {
  {
    const std::lock_guard lock(input_mutex_);
    if (input_ >= 0) {
      ::close(input_);
      input_ = -1;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + end_wait;
  int wait_status = 0;
  // Zero means the child still runs. It is asked every 10 ms, about 200 times in the 2 s, and is
  // reaped here in either case.
  while (::waitpid(pid_, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &wait_status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child's end closes its output, which lets the reader return. The descriptor is closed
  // after the join, so the reader cannot read from a number already reused. A handler must not
  // destroy the transport: the reader cannot join itself.
  if (reader_.joinable()) {
    reader_.join();
  }
  ::close(output_);
}

bool Transport::send(std::string_view message_json) {
  // The newline ends the message, so the JSON itself must hold no raw line break.
  std::string line(message_json);
  line.push_back('\n');
  const std::lock_guard lock(input_mutex_);
  if (input_ < 0) {
    return false;
  }
  // Part of the line may be out already, so the input is closed rather than used for another
  // message; later sends fail at once.
  if (!write_all(input_, line)) {
    ::close(input_);
    input_ = -1;
    return false;
  }
  return true;
}

void Transport::read_lines() {
  // Holds what has come of a line not yet ended. After `{"a":1}` with its newline and then `{"b`,
  // the first 8 bytes are handled and erased and `{"b` waits for the next read.
  std::string pending;
  std::array<char, 65'536> chunk{};
  while (true) {
    const ssize_t count = ::read(output_, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return;
    }
    pending.append(chunk.data(), static_cast<size_t>(count));
    size_t start = 0;
    for (size_t end = pending.find('\n'); end != std::string::npos;
         end = pending.find('\n', start)) {
      const std::string_view line(pending.data() + start, end - start);
      start = end + 1;
      auto message = json::parse(line);
      if (message && message->as_object()) {
        on_message_(std::move(*message));
      } else {
        logger.debug("discord transport: a line that is no message");
      }
    }
    pending.erase(0, start);
    // Whole lines are gone by now, so this measures the unfinished one alone, against 1,048,576
    // bytes.
    if (pending.size() > longest_line) {
      logger.warn("discord transport: a line too long; the transport is ended");
      ::kill(pid_, SIGKILL);
      return;
    }
  }
}

}  // namespace corvane::discord_bot
