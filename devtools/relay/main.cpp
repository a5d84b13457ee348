// corvane-relay: the rendezvous relay that lets two Corvane apps find each other behind NAT and
// carries their encrypted datagrams when no direct path opens. It keeps nothing on disk.
#include <csignal>
#include <cstdio>

#include <fmt/core.h>
#include <unistd.h>

#include "base/numbers.h"
#include "peer/relay_server.h"

namespace {

constexpr std::string_view usage = "usage: corvane-relay [--host 0.0.0.0] [--port 7842]";

volatile std::sig_atomic_t stopping = 0;

corvane::Status run(int argc, char** argv) {
  std::string host = "0.0.0.0";
  uint16_t port = 7842;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (i + 1 >= argc) {
      return corvane::fail("{}", usage);
    }
    if (word == "--host") {
      host = argv[++i];
    } else if (word == "--port") {
      const auto number = corvane::parse_number<uint16_t>(argv[++i]);
      if (!number) {
        return corvane::fail("--port needs a number\n{}", usage);
      }
      port = *number;
    } else {
      return corvane::fail("{}", usage);
    }
  }
  const auto server = TRY(corvane::peer::RelayServer::open(host, port));
  fmt::print("relaying on {}:{}\n", host, server->port());
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { stopping = 1; });
  std::signal(SIGTERM, [](int) { stopping = 1; });
  while (stopping == 0) {
    ::pause();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const corvane::Status status = run(argc, argv);
  if (!status) {
    fmt::print(stderr, "{}\n", status.error());
  }
  return status ? 0 : 1;
}
