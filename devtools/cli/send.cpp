/*
 * Plays a capture or a simulated race as UDP datagrams on the loopback address, paced by the time
 * that belongs to each. A Player holds the socket, the receiver and the starting moment, and the
 * three send functions feed it. For GT7, F1 and most captures, `--port` is where the datagrams go.
 * For a capture that starts with an Assetto Corsa car packet it is the port to listen on, and the
 * datagrams go to whoever subscribes.
 */
#include <thread>

#include "base/clock.h"
#include "commands.h"
#include "games/ac/decoder.h"
#include "games/capture.h"
#include "games/demo/f1_stream.h"
#include "games/demo/gt7_demo.h"
#include "source/udp_socket.h"

namespace corvane::devtools {
namespace {

using source::Endpoint;
using source::UdpSocket;

constexpr double frame_ms = games::demo_step_s * 1000;

// Sends each datagram at its time, counted from when the player was made.
struct Player {
  UdpSocket socket;
  Endpoint to;
  double speed;
  // For a subscriber this is the moment of subscribing, so the wait before it does not count.
  Instant start = SteadyClock::now();

  // Sleeps until a fixed moment instead of for a span, so small delays do not add up, and a late
  // datagram leaves at once. At speed 2, one timed at 1000 ms leaves 500 ms after the start.
  Status play(ByteView datagram, double time_ms) const {
    std::this_thread::sleep_until(start +
                                  std::chrono::duration<double, std::milli>(time_ms / speed));
    return socket.send(datagram, to);
  }
};

Result<Player> send_to_port(uint16_t port, double speed) {
  return Player{
      TRY(UdpSocket::open(0, source::loopback_address)), {source::loopback_address, port}, speed};
}

// Assetto Corsa is the one that listens, and streams once somebody has subscribed.
Result<Player> await_subscriber(uint16_t port, double speed) {
  namespace ac = games::ac;
  UdpSocket socket = TRY(UdpSocket::open(port, source::loopback_address));
  // Waits without a limit of its own; only a subscription or a failing socket ends the loop. A
  // handshake is answered and the wait goes on, and other datagrams are ignored.
  while (true) {
    for (const source::Datagram& request : TRY(socket.receive(Milliseconds(1000)))) {
      if (std::ranges::equal(request.bytes, ac::request(ac::Operation::car_updates))) {
        return Player{std::move(socket), request.sender, speed};
      }
      if (std::ranges::equal(request.bytes, ac::request(ac::Operation::handshake))) {
        TRY(socket.send(ac::handshake_answer("captured_car", "captured_track", ""),
                        request.sender));
      }
    }
  }
}

Status send_capture(const Path& path, uint16_t port, double speed) {
  const auto datagrams = TRY(games::read_capture(path));
  // The first datagram decides for the whole capture. An empty one has none to look at, and must
  // not wait for a subscriber.
  const bool must_be_asked =
      !datagrams.empty() && games::ac::is_car_packet(datagrams.front().bytes);
  const Player player =
      TRY(must_be_asked ? await_subscriber(port, speed) : send_to_port(port, speed));
  for (const games::CapturedDatagram& datagram : datagrams) {
    TRY(player.play(datagram.bytes, datagram.time_ms));
  }
  return {};
}

Status send_gt7_race(const Player& player, int laps) {
  games::Gt7Demo demo(protocol::PacketVariant::c, laps);
  for (double time_ms = 0; !demo.race().player().race_over(); time_ms += frame_ms) {
    TRY(player.play(demo.next_datagram().bytes(), time_ms));
  }
  return {};
}

Status send_f1_race(const Player& player, int laps) {
  games::F1Stream stream(static_cast<uint64_t>(now_ms()), laps);
  for (double time_ms = 0; !stream.demo().race().player().race_over(); time_ms += frame_ms) {
    // A frame may be several datagrams, which share one time.
    for (const Bytes& datagram : stream.next_frame()) {
      TRY(player.play(datagram, time_ms));
    }
  }
  return {};
}

}  // namespace

Status send(const Arguments& arguments) {
  const auto port = TRY(arguments.number<uint16_t>("--port"));
  const auto speed = TRY(arguments.number<double>("--speed", 1));
  const auto laps = TRY(arguments.number<int>("--laps", games::default_race_laps));
  if (arguments.positional().size() != 1) {
    return fail("name a capture, or gt7 or f1 for a simulated race");
  }
  // Written as a negation so that NaN is refused too; play() divides by the speed.
  if (!(speed > 0) || laps < 1) {
    return fail("--speed and --laps must be above 0");
  }
  // The two names win over files, so a capture called gt7 has to be given as ./gt7.
  const std::string& what = arguments.positional().front();
  if (what == "gt7") {
    return send_gt7_race(TRY(send_to_port(port, speed)), laps);
  }
  if (what == "f1") {
    return send_f1_race(TRY(send_to_port(port, speed)), laps);
  }
  return send_capture(what, port, speed);
}

}  // namespace corvane::devtools
