// The link across simulated home routers: five network namespaces of the test's own (two hosts,
// two routers that masquerade, and between them an "internet" that runs the relay), joined by
// veth pairs. The test never touches the network namespace it runs in. It needs the rights to
// make namespaces, and ip, nsenter and nft; without them it skips and says why.
#include <array>
#include <cerrno>
#include <cstdlib>
#include <future>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/testing/results.h"
#include "peer/address.h"
#include "peer/peer.h"
#include "peer/relay_server.h"
#include "peer/testing/loopback.h"

namespace corvane::peer {
namespace {

using corvane::testing::must;
using testing::eventually;
using testing::in;
using testing::read_all;
using namespace std::chrono_literals;

constexpr std::string_view protocol = "corvane-nat-test/1";
constexpr std::string_view relay_address = "10.200.1.1:3478";

// A network namespace held by a child process that does nothing but wait.
class Namespace {
 public:
  Namespace() {
    // The child says on the pipe that its namespace stands; it closes the pipe unsaid when it
    // fails, so the read never waits longer than the child takes.
    std::array<int, 2> told{};
    if (::pipe2(told.data(), O_CLOEXEC) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(told[0]);
      if (::unshare(CLONE_NEWNET) != 0) {
        ::_exit(1);
      }
      const char ready = 1;
      std::ignore = ::write(told[1], &ready, 1);
      ::close(told[1]);
      for (;;) {
        ::pause();
      }
    }
    ::close(told[1]);
    char ready = 0;
    ssize_t count = 0;
    do {
      count = ::read(told[0], &ready, 1);
    } while (count < 0 && errno == EINTR);
    ::close(told[0]);
    ready_ = pid_ > 0 && count == 1;
  }
  ~Namespace() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Namespace(const Namespace&) = delete;
  Namespace& operator=(const Namespace&) = delete;

  bool ready() const { return ready_; }
  int pid() const { return pid_; }

  // Runs a shell command inside; true when it succeeded.
  bool run(const std::string& command) const {
    const std::string line =
        fmt::format("nsenter --net=/proc/{}/ns/net sh -c '{}' >/dev/null 2>&1", pid_, command);
    return std::system(line.c_str()) == 0;
  }

  // The standard output of a shell command inside.
  std::string output(const std::string& command) const {
    const std::string line =
        fmt::format("nsenter --net=/proc/{}/ns/net sh -c '{}' 2>/dev/null", pid_, command);
    std::string text;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
      std::array<char, 4096> buffer{};
      while (const size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        text.append(buffer.data(), count);
      }
      ::pclose(pipe);
    }
    return text;
  }

  // Runs `body` on a thread that lives inside, so that the sockets it opens do too.
  template <typename Body>
  auto inside(Body body) const {
    return std::async(std::launch::async,
                      [this, body]() mutable {
                        const int fd = ::open(fmt::format("/proc/{}/ns/net", pid_).c_str(),
                                              O_RDONLY | O_CLOEXEC);
                        if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) {
                          throw std::runtime_error("cannot enter the namespace");
                        }
                        ::close(fd);
                        return body();
                      })
        .get();
  }

 private:
  int pid_ = -1;
  bool ready_ = false;
};

bool have_program(const char* name) {
  return std::system(fmt::format("command -v {} >/dev/null 2>&1", name).c_str()) == 0;
}

enum class Nat { ordinary, fully_random };

// hostA - natA - internet (relay) - natB - hostB; the engineer on A, the driver on B.
class Networks {
 public:
  Status build(Nat nat_a, Nat nat_b) {
    for (const Namespace* ns : {&host_a, &nat_a_, &internet, &nat_b_, &host_b}) {
      if (!ns->ready()) {
        return fail("cannot make network namespaces here");
      }
    }
    const bool internet_up =
        internet.run(fmt::format("ip link set lo up && "
                                 "ip link add wa type veth peer name wan netns {} && "
                                 "ip link add wb type veth peer name wan netns {} && "
                                 "ip addr add 10.200.1.1/24 dev wa && ip link set wa up && "
                                 "ip addr add 10.200.2.1/24 dev wb && ip link set wb up && "
                                 "echo 1 > /proc/sys/net/ipv4/ip_forward",
                                 nat_a_.pid(), nat_b_.pid()));
    if (!internet_up) {
      return fail("cannot join the namespaces with veth pairs");
    }
    TRY(build_home(nat_a_, host_a, 1, nat_a));
    TRY(build_home(nat_b_, host_b, 2, nat_b));
    return {};
  }

  // Drops whatever goes straight between the two routers; the relay stays reachable.
  bool cut_direct() const {
    return internet.run(
        "nft add table ip cut && "
        "nft add chain ip cut forward { type filter hook forward priority 0 \\; } && "
        "nft add rule ip cut forward ip saddr 10.200.1.2 ip daddr 10.200.2.2 drop && "
        "nft add rule ip cut forward ip saddr 10.200.2.2 ip daddr 10.200.1.2 drop");
  }

  // Loses one datagram in twenty on every way through the internet, the relay's included.
  bool lose_five_percent() const {
    std::string command = "nft add table ip loss";
    for (const char* hook : {"forward", "input", "output"}) {
      command += fmt::format(
          " && nft add chain ip loss {0} {{ type filter hook {0} priority 0 \\; }}"
          " && nft add rule ip loss {0} meta l4proto udp numgen random mod 100 \\< 5 counter drop",
          hook);
    }
    return internet.run(command);
  }

  // Datagrams that the loss rules dropped so far.
  int64_t lost() const {
    int64_t total = 0;
    const std::string rules = internet.output("nft list table ip loss");
    for (size_t at = rules.find("packets "); at != std::string::npos;
         at = rules.find("packets ", at + 1)) {
      total += std::atoll(rules.c_str() + at + 8);
    }
    return total;
  }

  Namespace host_a;
  Namespace nat_a_;
  Namespace internet;
  Namespace nat_b_;
  Namespace host_b;

 private:
  static Status build_home(const Namespace& router, const Namespace& host, int n, Nat nat) {
    const bool router_up = router.run(fmt::format(
        "ip link set lo up && ip addr add 10.200.{0}.2/24 dev wan && ip link set wan up && "
        "ip route add default via 10.200.{0}.1 && "
        "ip link add lan type veth peer name eth netns {1} && "
        "ip addr add 10.{0}.0.1/24 dev lan && ip link set lan up && "
        "echo 1 > /proc/sys/net/ipv4/ip_forward",
        n, host.pid()));
    // Unsolicited packets from outside stop at the router, as at home; without this rule a
    // closed port's ICMP answer would spoil the punching.
    const bool rules = router.run(fmt::format(
        "nft add table ip nat && "
        "nft add chain ip nat post {{ type nat hook postrouting priority 100 \\; }} && "
        "nft add rule ip nat post oifname wan masquerade{} && "
        "nft add table ip filter && "
        "nft add chain ip filter input {{ type filter hook input priority 0 \\; }} && "
        "nft add rule ip filter input iifname wan ct state != {{ established, related }} drop",
        nat == Nat::fully_random ? " fully-random" : ""));
    const bool host_up = host.run(fmt::format(
        "ip link set lo up && ip addr add 10.{0}.0.2/24 dev eth && ip link set eth up && "
        "ip route add default via 10.{0}.0.1",
        n));
    if (!router_up || !host_up) {
      return fail("cannot set up a router");
    }
    if (!rules) {
      return fail("nftables cannot masquerade here");
    }
    return {};
  }
};

std::unique_ptr<Endpoint> open_at(const Namespace& ns) {
  return ns.inside([] {
    EndpointOptions options;
    options.alpn = std::string(protocol);
    options.relay = std::string(relay_address);
    return must(Endpoint::open(options));
  });
}

const char* path_name(Path path) {
  return path == Path::direct ? "direct" : "relay";
}

// Sends `size` bytes each way and checks that both arrive whole.
void exchange(Connection& engineer, Connection& driver, size_t size) {
  std::string sent(size, '\0');
  for (size_t i = 0; i < sent.size(); ++i) {
    sent[i] = static_cast<char>(i * 131 >> 3);
  }
  auto out = must(engineer.open_stream(in(5000ms)));
  auto writing = std::async(std::launch::async, [&] {
    must(out->write(sent, in(20000ms)));
    out->finish();
  });
  auto back = must(driver.accept_stream(in(5000ms)));
  auto answering = std::async(std::launch::async, [&] {
    must(back->write(sent, in(20000ms)));
    back->finish();
  });
  EXPECT_EQ(read_all(*back, in(20000ms)), sent);
  EXPECT_EQ(read_all(*out, in(20000ms)), sent);
  writing.get();
  answering.get();
}

class NatTraversal : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"ip", "nsenter", "nft"}) {
      if (!have_program(program)) {
        GTEST_SKIP() << "needs " << program << " (iproute2, util-linux, nftables)";
      }
    }
  }

  // Builds the networks and links the engineer to the driver through the relay.
  void link_across(Nat nat_a, Nat nat_b) {
    networks_ = std::make_unique<Networks>();
    const Status built = networks_->build(nat_a, nat_b);
    if (!built) {
      GTEST_SKIP() << built.error() << " (run as root, or under scripts/isolated)";
    }
    // Bound to the one address that endpoints know, so that its answers come from that address
    // on both of the internet's links.
    relay_ = networks_->internet.inside([] { return must(RelayServer::open("10.200.1.1", 3478)); });
    driver_ = open_at(networks_->host_b);
    engineer_ = open_at(networks_->host_a);
    const std::string address = networks_->host_b.inside([&] { return driver_->address(); });
    // The driver's public address is its router's, as the relay saw it.
    const PeerAddress decoded = *decode_address(address);
    ASSERT_FALSE(decoded.reachable.empty());
    EXPECT_EQ(to_text(decoded.reachable[0]).rfind("10.200.2.2:", 0), 0u)
        << to_text(decoded.reachable[0]);
    auto accepting = std::async(std::launch::async, [&] { return driver_->accept(in(15000ms)); });
    dialled_ = must(engineer_->dial(address, in(15000ms)));
    accepted_ = must(accepting.get());
  }

  std::unique_ptr<Networks> networks_;
  std::unique_ptr<RelayServer> relay_;
  std::unique_ptr<Endpoint> driver_;
  std::unique_ptr<Endpoint> engineer_;
  std::unique_ptr<Connection> dialled_;
  std::unique_ptr<Connection> accepted_;
};

TEST_F(NatTraversal, BehindTwoOrdinaryNatsThePathBecomesDirect) {
  link_across(Nat::ordinary, Nat::ordinary);
  if (IsSkipped() || HasFatalFailure()) {
    return;
  }
  const Instant start = SteadyClock::now();
  EXPECT_TRUE(eventually([&] { return dialled_->path() == Path::direct; }, 5000ms));
  EXPECT_TRUE(eventually([&] { return accepted_->path() == Path::direct; }, 5000ms));
  std::printf("direct after %.0f ms\n", elapsed_ms(start));
  exchange(*dialled_, *accepted_, 2 * 1024 * 1024);
  EXPECT_EQ(dialled_->path(), Path::direct);
}

TEST_F(NatTraversal, BehindARandomPortNatThePathStaysOnTheRelay) {
  for (const auto& [a, b] : {std::pair{Nat::ordinary, Nat::fully_random},
                             std::pair{Nat::fully_random, Nat::fully_random}}) {
    SCOPED_TRACE(a == Nat::ordinary ? "one random" : "both random");
    link_across(a, b);
    if (IsSkipped() || HasFatalFailure()) {
      return;
    }
    // Several seconds of probing find no way through.
    EXPECT_FALSE(eventually([&] { return dialled_->path() == Path::direct; }, 3000ms));
    EXPECT_EQ(dialled_->path(), Path::relay);
    EXPECT_EQ(accepted_->path(), Path::relay);
    exchange(*dialled_, *accepted_, 1024 * 1024);
    EXPECT_STREQ(path_name(dialled_->path()), "relay");
    dialled_.reset();
    accepted_.reset();
    engineer_.reset();
    driver_.reset();
    relay_.reset();
  }
}

TEST_F(NatTraversal, CuttingTheDirectPathFallsBackToTheRelayAndKeepsTheLink) {
  link_across(Nat::ordinary, Nat::ordinary);
  if (IsSkipped() || HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(eventually([&] { return dialled_->path() == Path::direct; }, 5000ms));
  ASSERT_TRUE(eventually([&] { return accepted_->path() == Path::direct; }, 5000ms));
  ASSERT_TRUE(networks_->cut_direct());
  const Instant cut_at = SteadyClock::now();
  EXPECT_TRUE(eventually([&] { return dialled_->path() == Path::relay; }, 4000ms));
  EXPECT_TRUE(eventually([&] { return accepted_->path() == Path::relay; }, 4000ms));
  std::printf("back on the relay after %.0f ms\n", elapsed_ms(cut_at));
  exchange(*dialled_, *accepted_, 1024 * 1024);
  EXPECT_FALSE(dialled_->closed());
  EXPECT_FALSE(accepted_->closed());
}

TEST_F(NatTraversal, FivePercentLossDoesNotEndTheLink) {
  link_across(Nat::ordinary, Nat::ordinary);
  if (IsSkipped() || HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(networks_->lose_five_percent());
  exchange(*dialled_, *accepted_, 1024 * 1024);
  const int64_t lost = networks_->lost();
  std::printf("%lld datagrams lost\n", static_cast<long long>(lost));
  EXPECT_GT(lost, 20);
  EXPECT_TRUE(eventually([&] { return dialled_->path() == Path::direct; }, 5000ms));
  // Through quiet seconds too, on the keep-alives alone.
  EXPECT_FALSE(dialled_->wait_closed(in(3000ms)));
  EXPECT_FALSE(accepted_->closed());
}

// Two hosts on one link that has IPv6 alone: the driver's address names its IPv6 address of global
// scope, not its link-local one, and the engineer dials that address as it came.
TEST(PeerOverIPv6, TheCodesAddressReachesADriverWhoseNetworkHasIPv6Alone) {
  for (const char* program : {"ip", "nsenter"}) {
    if (!have_program(program)) {
      GTEST_SKIP() << "needs " << program << " (iproute2, util-linux)";
    }
  }
  const Namespace engineer_host;
  const Namespace driver_host;
  if (!engineer_host.ready() || !driver_host.ready()) {
    GTEST_SKIP() << "cannot make network namespaces here (run as root, or under scripts/isolated)";
  }
  // Addresses and neighbours set outright: detecting duplicates and finding the neighbour would
  // hold the link's first packets back, or drop them.
  const bool joined = engineer_host.run(
      fmt::format("ip link set lo up && "
                  "ip link add eth address 02:00:00:00:07:01 type veth "
                  "peer name eth address 02:00:00:00:07:02 netns {} && "
                  "ip addr add 2001:db8:7::1/64 dev eth nodad && ip link set eth up && "
                  "ip -6 neigh add 2001:db8:7::2 lladdr 02:00:00:00:07:02 dev eth nud permanent",
                  driver_host.pid()));
  const bool driver_up = driver_host.run(
      "ip link set lo up && ip addr add 2001:db8:7::2/64 dev eth nodad && ip link set eth up && "
      "ip -6 neigh add 2001:db8:7::1 lladdr 02:00:00:00:07:01 dev eth nud permanent");
  if (!joined || !driver_up) {
    GTEST_SKIP() << "cannot give the namespaces an IPv6 link";
  }
  const auto open_here = [] {
    EndpointOptions options;
    options.alpn = std::string(protocol);
    return must(Endpoint::open(options));
  };
  auto driver = driver_host.inside(open_here);
  auto engineer = engineer_host.inside(open_here);
  const std::string address = driver_host.inside([&] { return driver->address(); });
  const PeerAddress decoded = *decode_address(address);
  std::vector<std::string> reachable;
  for (const UdpAddress& entry : decoded.reachable) {
    reachable.push_back(to_text(entry));
  }
  const std::string port = std::to_string(decoded.reachable.at(0).port);
  EXPECT_EQ(reachable, (std::vector<std::string>{"[2001:db8:7::2]:" + port, "127.0.0.1:" + port}));

  auto accepting = std::async(std::launch::async, [&] { return driver->accept(in(5000ms)); });
  auto dialled = must(engineer->dial(address, in(5000ms)));
  auto accepted = must(accepting.get());
  exchange(*dialled, *accepted, 256 * 1024);
  EXPECT_EQ(dialled->path(), Path::direct);
}

}  // namespace
}  // namespace corvane::peer
