/*
 * Turns a game's UDP stream into samples and picks the kind of source a game needs. A poll takes
 * waiting datagrams, lets `admit` filter them by sender, and passes the rest to the game's
 * decoder; the packet meter then decides how long to wait and what the status says. Assetto Corsa
 * adds its subscription on top by overriding `poll` and `admit`. Games with shared memory get a
 * source that yields no samples and only reports that Windows is needed.
 */
#include "source/game_source.h"

#include <thread>

#include "games/ac/decoder.h"
#include "games/catalog.h"
#include "games/decoder.h"
#include "source/packet_meter.h"

namespace corvane::source {
namespace {

using games::GameId;
using games::Sample;

constexpr Milliseconds receive_timeout{5};
// Also the pace of retries: until the game answers, one handshake goes out per interval.
constexpr Milliseconds handshake_interval{1000};
constexpr Milliseconds resubscribe_after = games::ac::silence_before_handshake;
constexpr uint64_t lost_after_ms = 3000;

// A game that sends to our port without being asked.
class UdpGameSource : public GameSource {
 public:
  UdpGameSource(GameId game, UdpSocket socket, std::vector<Datagram> received)
      : game_(game),
        socket_(std::move(socket)),
        decoder_(games::make_decoder(game)),
        inbox_(std::move(received)) {}

  GameId game() const override { return game_; }

  std::vector<Sample> poll(Instant now) override {
    // Datagrams handed over by the constructor are decoded first, without touching the socket.
    // From then on the inbox is empty here, and each poll receives.
    if (inbox_.empty()) {
      receive(meter_.flowing(now) ? receive_timeout : silent_timeout);
    }
    const double now_ms = elapsed_ms(Instant(), now);
    std::vector<Sample> samples;
    // The exchange empties the inbox before the loop, so nothing is decoded twice.
    for (const Datagram& datagram : std::exchange(inbox_, {})) {
      if (!admit(datagram, now)) {
        ++ignored_;
      } else if (decoder_->decode(datagram.bytes, now_ms, samples)) {
        // Only a datagram that decodes makes its sender the source's. Noise from another machine
        // is counted but cannot take the stream over.
        sender_ = datagram.sender.address;
        meter_.record(now);
      } else {
        ++unrecognised_;
      }
    }
    // Called even when nothing arrived, so that the decoder can release samples it holds back
    // until the stream is quiet.
    decoder_->idle(now_ms, samples);
    return samples;
  }

  std::vector<Sample> end(Instant now) override {
    std::vector<Sample> samples;
    decoder_->end(elapsed_ms(Instant(), now), samples);
    return samples;
  }

  EngineStatus status(Instant now) const override {
    EngineStatus status{.source = DataSource::live,
                        .state = ConnectionState::waiting_for_game,
                        .local_port = socket_.port(),
                        .unknown_sizes = unrecognised_,
                        .ignored_packets = ignored_,
                        .message_key = "conn.msg.waitingGame",
                        .last_error = last_error_,
                        .game = game_};
    // Must come before the check below, which reads the packet age that the meter fills in.
    meter_.report(now, status);
    if (sender_) {
      // Unlike GT7's, a game's stream counts as lost only once its last datagram is older.
      const bool flowing = status.last_packet_age_ms.value_or(lost_after_ms + 1) <= lost_after_ms;
      // An age of 3000 ms is still connected and 3001 ms is lost. With no age at all the fallback
      // is 3001, so it counts as lost.
      status.state = flowing ? ConnectionState::connected : ConnectionState::connection_lost;
      status.message_key = flowing ? "conn.msg.receivingGame" : "conn.msg.lostGame";
      status.ps_ip = sender_->text();
    }
    return status;
  }

 protected:
  // Sees each datagram before the decoder does. Two machines playing the same game would make
  // nonsense of the laps, so the one that is streaming keeps the source.
  virtual bool admit(const Datagram& datagram, Instant now) {
    // Once the stream stops flowing, another address is let in, for instance when the game has
    // moved to another machine.
    return !meter_.flowing(now) || datagram.sender.address == sender_;
  }

  void send(ByteView bytes, Endpoint to) {
    const Status sent = socket_.send(bytes, to);
    // A send that works clears the last error, including one left by a failed receive.
    last_error_ = sent ? std::nullopt : std::optional(sent.error());
  }

 private:
  void receive(Milliseconds timeout) {
    auto received = socket_.receive(timeout);
    if (received) {
      inbox_ = std::move(*received);
    } else {
      last_error_ = received.error();
      // A failing receive may return at once, and without this pause the engine's loop would spin.
      std::this_thread::sleep_for(silent_timeout);
    }
  }

  GameId game_;
  UdpSocket socket_;
  std::unique_ptr<games::Decoder> decoder_;
  std::vector<Datagram> inbox_;
  PacketMeter meter_;
  std::optional<Ipv4Address> sender_;
  uint64_t unrecognised_ = 0;
  uint64_t ignored_ = 0;
  std::optional<std::string> last_error_;
};

// Assetto Corsa streams after a handshake and a subscription, and forgets both with each session.
class AssettoCorsaSource final : public UdpGameSource {
 public:
  AssettoCorsaSource(UdpSocket socket, Endpoint pc)
      : UdpGameSource(GameId::ac, std::move(socket), {}), pc_(pc) {}

  // Tells the game to stop sending. The socket belongs to the base class, which is destroyed after
  // this body, so it is still open here.
  ~AssettoCorsaSource() override {
    if (last_heard_) {
      ask(games::ac::Operation::leave);
    }
  }

  std::vector<Sample> poll(Instant now) override {
    // Clearing `last_heard_` lets the next condition send a new handshake in the same poll, unless
    // one went out less than an interval ago.
    if (last_heard_ && now - *last_heard_ >= resubscribe_after) {
      ask(games::ac::Operation::leave);
      last_heard_.reset();
    }
    if (!last_heard_ && now >= next_handshake_) {
      ask(games::ac::Operation::handshake);
      next_handshake_ = now + handshake_interval;
    }
    return UdpGameSource::poll(now);
  }

 private:
  bool admit(const Datagram& datagram, Instant now) override {
    // Only the address is compared, not the port. This replaces the base class's rule, as the one
    // machine allowed is known from the start.
    if (datagram.sender.address != pc_.address) {
      return false;
    }
    // While subscribed, a datagram from that machine counts as a sign of life, whatever it
    // contains.
    if (last_heard_) {
      last_heard_ = now;
    } else if (games::ac::is_handshake_answer(datagram.bytes)) {
      ask(games::ac::Operation::car_updates);
      last_heard_ = now;
    }
    // The handshake answer goes on to the decoder too, since it names the car and the track.
    return true;
  }

  void ask(games::ac::Operation operation) { send(games::ac::request(operation), pc_); }

  Endpoint pc_;
  Instant next_handshake_;
  std::optional<Instant> last_heard_;  // Set while subscribed.
};

// A game whose telemetry exists only as shared memory on Windows.
class SharedGameSource final : public GameSource {
 public:
  explicit SharedGameSource(GameId game) : game_(game) {}

  GameId game() const override { return game_; }

  std::vector<Sample> poll(Instant /*now*/) override {
    // There is no socket to wait on, so the sleep alone keeps the engine's loop from spinning.
    std::this_thread::sleep_for(silent_timeout);
    return {};
  }

  EngineStatus status(Instant /*now*/) const override {
    return {.source = DataSource::live, .message_key = "conn.msg.windowsOnly", .game = game_};
  }

 private:
  GameId game_;
};

Result<UdpSocket> open_socket(uint16_t port) {
  return UdpSocket::open(port).map_error(&OpenError::message_key);
}

}  // namespace

Result<std::unique_ptr<GameSource>> open_source(GameId game, std::optional<uint16_t> port,
                                                std::optional<Ipv4Address> address) {
  const games::GameTransport& transport = games::game_info(game).transport;
  // The meaning depends on the transport: the local port to open for a game that sends, the remote
  // port for one that must be asked.
  const uint16_t chosen_port = port.value_or(transport.port.value_or(0));
  switch (transport.kind) {
    case games::TransportKind::udp_listen:
      return listen_to(game, TRY(open_socket(chosen_port)));
    case games::TransportKind::udp_request:
      if (!address || !address->is_unicast()) {
        return fail("conn.msg.pcIpRequired");
      }
      // Port 0 lets the system choose the local port; `chosen_port` is where the requests go.
      return std::make_unique<AssettoCorsaSource>(TRY(open_socket(0)),
                                                  Endpoint{*address, chosen_port});
    case games::TransportKind::shared_memory:
      return std::make_unique<SharedGameSource>(game);
    case games::TransportKind::gt7_heartbeat:
      break;
  }
  return fail("GT7 is opened with open_gt7");
}

std::unique_ptr<GameSource> listen_to(GameId game, UdpSocket socket,
                                      std::vector<Datagram> received) {
  return std::make_unique<UdpGameSource>(game, std::move(socket), std::move(received));
}

}  // namespace corvane::source
