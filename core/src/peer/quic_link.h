#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/steady_timer.hpp>
#include <gnutls/gnutls.h>
#include <netinet/in.h>
#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>

#include "base/clock.h"
#include "base/result.h"
#include "peer/core.h"
#include "peer/peer.h"
#include "peer/quic_compat.h"

// The state of one QUIC connection, shared by the files that call into ngtcp2 and GnuTLS: tls.cpp
// (the handshake's keys), quic_callbacks.cpp (what ngtcp2 calls back), quic.cpp (the link on the
// network thread) and link_connection.cpp (the caller's view). Only those include this header.
namespace corvane::peer {

constexpr size_t id_length = 16;
constexpr size_t packet_size = 1200;
constexpr size_t max_reason_length = 512;

inline ngtcp2_tstamp timestamp(Instant at) {
  return static_cast<ngtcp2_tstamp>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}

inline std::string id_text(const uint8_t* data, size_t length) {
  return {reinterpret_cast<const char*>(data), length};
}

inline std::string id_text(const ngtcp2_cid& id) {
  return id_text(id.data, id.datalen);
}

struct TlsIdentity {
  gnutls_certificate_credentials_t credentials = nullptr;
  ~TlsIdentity() {
    if (credentials != nullptr) {
      gnutls_certificate_free_credentials(credentials);
    }
  }
};

struct StreamState {
  struct Chunk {
    uint64_t start;
    std::string bytes;
  };
  int64_t id = 0;
  // Sending. ngtcp2 keeps pointers into the chunks until it reports them acknowledged.
  std::deque<Chunk> chunks;
  uint64_t queued = 0;
  uint64_t sent = 0;
  uint64_t acknowledged = 0;
  bool finish_wanted = false;
  bool finish_sent = false;
  bool blocked = false;
  // Receiving.
  std::string received;
  size_t read_at = 0;
  bool finish_received = false;
  bool reset = false;
  // ngtcp2 has let go of the stream: nothing more is sent on it.
  bool closed = false;
  uint64_t credit_owed = 0;
};

class QuicLink : public std::enable_shared_from_this<QuicLink> {
 public:
  QuicLink(std::shared_ptr<Core> core, Route route, bool server)
      : core(std::move(core)),
        server(server),
        route(std::move(route)),
        timer(this->core->io),
        forget_timer(this->core->io) {
    local_address_.sin_family = AF_INET;
    local_address_.sin_addr.s_addr = htonl(0x7f000001);
    local_address_.sin_port = htons(1);
    remote_address_ = local_address_;
    remote_address_.sin_addr.s_addr = htonl(0x7f000002);
    path.local.addr = reinterpret_cast<ngtcp2_sockaddr*>(&local_address_);
    path.local.addrlen = sizeof local_address_;
    path.remote.addr = reinterpret_cast<ngtcp2_sockaddr*>(&remote_address_);
    path.remote.addrlen = sizeof remote_address_;
    reference_.get_conn = [](ngtcp2_crypto_conn_ref* ref) {
      return static_cast<QuicLink*>(ref->user_data)->conn;
    };
    reference_.user_data = this;
  }

  ~QuicLink() {
    if (conn != nullptr) {
      ngtcp2_conn_del(conn);
    }
    if (session != nullptr) {
      gnutls_deinit(session);
    }
  }

  Result<void> set_up_tls();
  void end(CloseInfo info);
  // Sends the close that `close` describes and keeps it to answer a peer that missed it.
  void write_close(const QuicClose& close);
  // The end of a link that broke without a close from either side.
  CloseInfo lost_or_unreachable() const;
  void fail_with(int error);
  void arm_timer();
  void on_timer();
  StreamState* next_stream_to_send();
  std::shared_ptr<StreamState> stream(int64_t id);
  void schedule_flush();
  std::string end_text() const;

  // Fixed when the link starts, before any other thread sees it.
  std::shared_ptr<Core> core;
  const bool server;
  ngtcp2_path path{};
  ngtcp2_conn* conn = nullptr;
  gnutls_session_t session = nullptr;

  // Under the core's lock, from any thread: the network thread moves these on, and callers look
  // at them, take the streams the peer opened from `incoming` and set `ended` as they close.
  Route route;
  // The key that the peer proved in the handshake.
  PublicKey proven_key{};
  bool established = false;
  // The caller's view: set as soon as a close is asked for, before it goes out.
  std::optional<CloseInfo> ended;
  std::map<int64_t, std::shared_ptr<StreamState>> streams;
  std::deque<int64_t> incoming;

  // The network thread's alone, with the core's lock held.
  boost::asio::steady_timer timer;
  boost::asio::steady_timer forget_timer;
  bool key_proven = false;
  bool wrong_protocol = false;
  // Nothing more goes out but repeats of the close.
  bool wire_closed = false;
  std::vector<std::string> ids;
  Bytes close_packet;
  int close_repeats = 0;

 private:
  // Fixed when the link starts: the addresses of the constant path that QUIC sees, and what
  // GnuTLS hands back to find the link.
  sockaddr_in local_address_{};
  sockaddr_in remote_address_{};
  ngtcp2_crypto_conn_ref reference_{};

  // Under the core's lock, from any thread: a flush is already posted to the network thread.
  bool flush_posted_ = false;

  // The network thread's alone.
  bool forgetting_ = false;
  int64_t send_cursor_ = -1;
};

// The link of ngtcp2's and GnuTLS's user data.
inline QuicLink& link_of(void* user_data) {
  return *static_cast<QuicLink*>(user_data);
}

}  // namespace corvane::peer
