#include "peer/quic.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <utility>

#include <boost/asio/post.hpp>
#include <gnutls/abstract.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <netinet/in.h>
#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>

#include "base/crypto.h"
#include "base/thread.h"

namespace corvane::peer {

struct TlsIdentity {
  gnutls_certificate_credentials_t credentials = nullptr;
  ~TlsIdentity() {
    if (credentials != nullptr) {
      gnutls_certificate_free_credentials(credentials);
    }
  }
};

namespace {

constexpr size_t id_length = 16;
constexpr size_t packet_size = 1200;
constexpr uint64_t stream_window = 8 * 1024 * 1024;
constexpr uint64_t connection_window = 16 * 1024 * 1024;
constexpr uint64_t max_streams = 8;
constexpr size_t max_reason_length = 512;
// How many packets one flush writes before it lets the other links have the thread.
constexpr int packets_per_flush = 256;
// How long an ended link keeps answering with its close, then is forgotten.
constexpr Milliseconds drain_time{1000};
constexpr int max_close_repeats = 4;
// TLS 1.3 only, X25519, and Ed25519 raw public keys on both sides.
constexpr const char* priorities =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:-CIPHER-ALL:+AES-128-GCM:+CHACHA20-POLY1305:-GROUP-ALL:"
    "+GROUP-X25519:-SIGN-ALL:+SIGN-EDDSA-ED25519:-CTYPE-ALL:+CTYPE-SRV-RAWPK:+CTYPE-CLI-RAWPK:"
    "%DISABLE_TLS13_COMPAT_MODE";
constexpr uint8_t alert_no_application_protocol = 120;

ngtcp2_tstamp timestamp(Instant at) {
  return static_cast<ngtcp2_tstamp>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}

ngtcp2_duration nanoseconds(Milliseconds duration) {
  return static_cast<ngtcp2_duration>(duration.count()) * NGTCP2_MILLISECONDS;
}

ngtcp2_cid random_id() {
  ngtcp2_cid id{};
  std::array<uint8_t, id_length> bytes{};
  fill_random(bytes);
  ngtcp2_cid_init(&id, bytes.data(), bytes.size());
  return id;
}

std::string id_text(const uint8_t* data, size_t length) {
  return {reinterpret_cast<const char*>(data), length};
}

std::string id_text(const ngtcp2_cid& id) {
  return id_text(id.data, id.datalen);
}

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

}  // namespace

class QuicLink : public std::enable_shared_from_this<QuicLink> {
 public:
  QuicLink(std::shared_ptr<Core> core, Route route, bool server)
      : core(std::move(core)),
        route(std::move(route)),
        server(server),
        timer(this->core->io),
        forget_timer(this->core->io) {
    local_address.sin_family = AF_INET;
    local_address.sin_addr.s_addr = htonl(0x7f000001);
    local_address.sin_port = htons(1);
    remote_address = local_address;
    remote_address.sin_addr.s_addr = htonl(0x7f000002);
    path.local.addr = reinterpret_cast<ngtcp2_sockaddr*>(&local_address);
    path.local.addrlen = sizeof local_address;
    path.remote.addr = reinterpret_cast<ngtcp2_sockaddr*>(&remote_address);
    path.remote.addrlen = sizeof remote_address;
    reference.get_conn = [](ngtcp2_crypto_conn_ref* ref) {
      return static_cast<QuicLink*>(ref->user_data)->conn;
    };
    reference.user_data = this;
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
  void fail_with(int error);
  void arm_timer();
  void on_timer();
  StreamState* next_stream_to_send();
  std::shared_ptr<StreamState> stream(int64_t id);
  void schedule_flush();
  std::string end_text() const;

  std::shared_ptr<Core> core;
  Route route;
  const bool server;
  boost::asio::steady_timer timer;
  boost::asio::steady_timer forget_timer;
  sockaddr_in local_address{};
  sockaddr_in remote_address{};
  ngtcp2_path path{};
  ngtcp2_crypto_conn_ref reference{};
  ngtcp2_conn* conn = nullptr;
  gnutls_session_t session = nullptr;

  // The key that the peer proved in the handshake.
  PublicKey proven_key{};
  bool key_proven = false;
  bool wrong_protocol = false;
  bool established = false;
  // The caller's view: set as soon as a close is asked for, before it goes out.
  std::optional<CloseInfo> ended;
  // Nothing more goes out but repeats of the close.
  bool wire_closed = false;
  bool forgetting = false;
  std::vector<std::string> ids;
  Bytes close_packet;
  int close_repeats = 0;
  bool flush_posted = false;

  std::map<int64_t, std::shared_ptr<StreamState>> streams;
  std::deque<int64_t> incoming;
  int64_t send_cursor = -1;
};

namespace {

QuicLink& link_of(void* user_data) {
  return *static_cast<QuicLink*>(user_data);
}

// ---- TLS ------------------------------------------------------------------------------------

int verify_peer(gnutls_session_t session) {
  auto* reference = static_cast<ngtcp2_crypto_conn_ref*>(gnutls_session_get_ptr(session));
  QuicLink& link = link_of(reference->user_data);
  if (gnutls_certificate_type_get2(session, GNUTLS_CTYPE_PEERS) != GNUTLS_CRT_RAWPK) {
    return -1;
  }
  unsigned count = 0;
  const gnutls_datum_t* certificates = gnutls_certificate_get_peers(session, &count);
  if (certificates == nullptr || count != 1) {
    return -1;
  }
  gnutls_pubkey_t key = nullptr;
  if (gnutls_pubkey_init(&key) < 0) {
    return -1;
  }
  gnutls_datum_t x{};
  gnutls_ecc_curve_t curve{};
  int result = gnutls_pubkey_import(key, certificates, GNUTLS_X509_FMT_DER);
  if (result >= 0) {
    result = gnutls_pubkey_export_ecc_raw(key, &curve, &x, nullptr);
  }
  gnutls_pubkey_deinit(key);
  if (result < 0) {
    return -1;
  }
  const bool usable = curve == GNUTLS_ECC_CURVE_ED25519 && x.size == link.proven_key.size();
  if (usable) {
    std::memcpy(link.proven_key.data(), x.data, x.size);
  }
  gnutls_free(x.data);
  if (!usable) {
    return -1;
  }
  // The dialler accepts only the key that the address names; the accepting side takes any key
  // and leaves admission to the application.
  if (!link.server && link.proven_key != link.route.peer_key) {
    return -1;
  }
  link.key_proven = true;
  return 0;
}

// ---- ngtcp2 callbacks -----------------------------------------------------------------------

void random_bytes(uint8_t* dest, size_t length, const ngtcp2_rand_ctx*) {
  fill_random(std::span<uint8_t>(dest, length));
}

int new_connection_id(ngtcp2_conn*, ngtcp2_cid* cid, uint8_t* token, size_t length,
                      void* user_data) {
  QuicLink& link = link_of(user_data);
  std::vector<uint8_t> bytes(length);
  fill_random(bytes);
  ngtcp2_cid_init(cid, bytes.data(), length);
  fill_random(std::span<uint8_t>(token, NGTCP2_STATELESS_RESET_TOKENLEN));
  link.ids.push_back(id_text(*cid));
  link.core->bind_id(link.ids.back(), link.shared_from_this());
  return 0;
}

int remove_connection_id(ngtcp2_conn*, const ngtcp2_cid* cid, void* user_data) {
  QuicLink& link = link_of(user_data);
  const std::string id = id_text(*cid);
  std::erase(link.ids, id);
  link.core->unbind_id(id);
  return 0;
}

int handshake_completed(ngtcp2_conn*, void* user_data) {
  QuicLink& link = link_of(user_data);
  gnutls_datum_t protocol{};
  const std::string_view wanted = link.core->options.alpn;
  if (gnutls_alpn_get_selected_protocol(link.session, &protocol) != 0 ||
      std::string_view(reinterpret_cast<const char*>(protocol.data), protocol.size) != wanted ||
      !link.key_proven) {
    link.wrong_protocol = true;
    return 0;
  }
  link.established = true;
  if (link.server) {
    link.route.peer_key = link.proven_key;
    link.route.key_known = true;
    link.core->established(link.shared_from_this());
  }
  return 0;
}

int stream_opened(ngtcp2_conn*, int64_t stream_id, void* user_data) {
  QuicLink& link = link_of(user_data);
  link.stream(stream_id);
  link.incoming.push_back(stream_id);
  return 0;
}

int stream_data(ngtcp2_conn*, uint32_t flags, int64_t stream_id, uint64_t, const uint8_t* data,
                size_t length, void* user_data, void*) {
  QuicLink& link = link_of(user_data);
  const auto state = link.stream(stream_id);
  state->received.append(reinterpret_cast<const char*>(data), length);
  if ((flags & NGTCP2_STREAM_DATA_FLAG_FIN) != 0) {
    state->finish_received = true;
  }
  return 0;
}

int stream_data_acknowledged(ngtcp2_conn*, int64_t stream_id, uint64_t offset, uint64_t length,
                             void* user_data, void*) {
  QuicLink& link = link_of(user_data);
  const auto found = link.streams.find(stream_id);
  if (found == link.streams.end()) {
    return 0;
  }
  StreamState& state = *found->second;
  state.acknowledged = std::max(state.acknowledged, offset + length);
  while (!state.chunks.empty() &&
         state.chunks.front().start + state.chunks.front().bytes.size() <= state.acknowledged) {
    state.chunks.pop_front();
  }
  return 0;
}

int stream_closed(ngtcp2_conn*, uint32_t, int64_t stream_id, uint64_t, void* user_data, void*) {
  QuicLink& link = link_of(user_data);
  const auto found = link.streams.find(stream_id);
  if (found != link.streams.end()) {
    found->second->closed = true;
    if (!found->second->finish_received) {
      found->second->reset = true;
    }
  }
  return 0;
}

int stream_reset(ngtcp2_conn*, int64_t stream_id, uint64_t, uint64_t, void* user_data, void*) {
  QuicLink& link = link_of(user_data);
  const auto found = link.streams.find(stream_id);
  if (found != link.streams.end()) {
    found->second->reset = true;
  }
  return 0;
}

ngtcp2_callbacks callbacks(bool server) {
  ngtcp2_callbacks result{};
  if (server) {
    result.recv_client_initial = ngtcp2_crypto_recv_client_initial_cb;
  } else {
    result.client_initial = ngtcp2_crypto_client_initial_cb;
    result.recv_retry = ngtcp2_crypto_recv_retry_cb;
  }
  result.recv_crypto_data = ngtcp2_crypto_recv_crypto_data_cb;
  result.encrypt = ngtcp2_crypto_encrypt_cb;
  result.decrypt = ngtcp2_crypto_decrypt_cb;
  result.hp_mask = ngtcp2_crypto_hp_mask_cb;
  result.update_key = ngtcp2_crypto_update_key_cb;
  result.delete_crypto_aead_ctx = ngtcp2_crypto_delete_crypto_aead_ctx_cb;
  result.delete_crypto_cipher_ctx = ngtcp2_crypto_delete_crypto_cipher_ctx_cb;
  result.get_path_challenge_data = ngtcp2_crypto_get_path_challenge_data_cb;
  result.version_negotiation = ngtcp2_crypto_version_negotiation_cb;
  result.rand = random_bytes;
  result.get_new_connection_id = new_connection_id;
  result.remove_connection_id = remove_connection_id;
  result.handshake_completed = handshake_completed;
  result.stream_open = stream_opened;
  result.recv_stream_data = stream_data;
  result.acked_stream_data_offset = stream_data_acknowledged;
  result.stream_close = stream_closed;
  result.stream_reset = stream_reset;
  return result;
}

void configure(const Core& core, ngtcp2_settings& settings, ngtcp2_transport_params& params) {
  ngtcp2_settings_default(&settings);
  settings.initial_ts = timestamp(SteadyClock::now());
  // Relay headers ride on top, and nothing may depend on the path's real size.
  settings.max_tx_udp_payload_size = packet_size;
  settings.no_pmtud = 1;
  settings.handshake_timeout = nanoseconds(core.options.handshake_timeout);
  settings.max_window = connection_window * 2;
  settings.max_stream_window = stream_window * 2;
  ngtcp2_transport_params_default(&params);
  params.initial_max_stream_data_bidi_local = stream_window;
  params.initial_max_stream_data_bidi_remote = stream_window;
  params.initial_max_data = connection_window;
  params.initial_max_streams_bidi = max_streams;
  params.initial_max_streams_uni = 0;
  params.max_idle_timeout = nanoseconds(core.options.idle_timeout);
  params.disable_active_migration = 1;
}

}  // namespace

// ---- the link -------------------------------------------------------------------------------

Result<void> QuicLink::set_up_tls() {
  const unsigned flags = (server ? GNUTLS_SERVER : GNUTLS_CLIENT) | GNUTLS_ENABLE_RAWPK |
                         GNUTLS_NO_END_OF_EARLY_DATA | GNUTLS_NO_TICKETS;
  if (gnutls_init(&session, flags) < 0) {
    return fail("cannot set up TLS");
  }
  const int configured = server ? ngtcp2_crypto_gnutls_configure_server_session(session)
                                : ngtcp2_crypto_gnutls_configure_client_session(session);
  if (configured != 0 || gnutls_priority_set_direct(session, priorities, nullptr) < 0 ||
      gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, core->tls->credentials) < 0) {
    return fail("cannot set up TLS");
  }
  const std::string& alpn = core->options.alpn;
  gnutls_datum_t protocol{reinterpret_cast<unsigned char*>(const_cast<char*>(alpn.data())),
                          static_cast<unsigned>(alpn.size())};
  if (gnutls_alpn_set_protocols(session, &protocol, 1, GNUTLS_ALPN_MANDATORY) < 0) {
    return fail("cannot set up TLS");
  }
  // Without a verify function GnuTLS would take any key.
  gnutls_session_set_verify_function(session, verify_peer);
  if (server) {
    gnutls_certificate_server_set_request(session, GNUTLS_CERT_REQUIRE);
  }
  gnutls_session_set_ptr(session, &reference);
  ngtcp2_conn_set_tls_native_handle(conn, session);
  return {};
}

std::shared_ptr<StreamState> QuicLink::stream(int64_t id) {
  auto& state = streams[id];
  if (!state) {
    state = std::make_shared<StreamState>();
    state->id = id;
  }
  return state;
}

std::string QuicLink::end_text() const {
  if (!ended) {
    return {};
  }
  if (ended->by_application) {
    return ended->reason.empty() ? "closed" : ended->reason;
  }
  return ended->reason;
}

void QuicLink::end(CloseInfo info) {
  if (!ended) {
    ended = std::move(info);
  }
  wire_closed = true;
  timer.cancel();
  core->changed.notify_all();
  if (forgetting) {
    return;
  }
  forgetting = true;
  forget_timer.expires_after(drain_time);
  forget_timer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
    if (!error) {
      const std::lock_guard lock(self->core->mutex);
      self->core->forget(self);
    }
  });
}

void QuicLink::fail_with(int error) {
  if (wire_closed) {
    return;
  }
  ngtcp2_connection_close_error close{};
  ngtcp2_connection_close_error_default(&close);
  if (wrong_protocol) {
    ngtcp2_connection_close_error_set_transport_error_tls_alert(
        &close, alert_no_application_protocol, nullptr, 0);
  } else if (error == NGTCP2_ERR_CRYPTO) {
    ngtcp2_connection_close_error_set_transport_error_tls_alert(
        &close, ngtcp2_conn_get_tls_alert(conn), nullptr, 0);
  } else {
    ngtcp2_connection_close_error_set_transport_error_liberr(&close, error, nullptr, 0);
  }
  std::array<uint8_t, packet_size> buffer{};
  ngtcp2_pkt_info info{};
  const ngtcp2_ssize written = ngtcp2_conn_write_connection_close(
      conn, &path, &info, buffer.data(), buffer.size(), &close, timestamp(SteadyClock::now()));
  if (written > 0) {
    close_packet.assign(buffer.begin(), buffer.begin() + written);
    core->send_packet(route, close_packet);
  }
  end({0, established ? "connection lost" : "unreachable", false});
}

void QuicLink::arm_timer() {
  if (ended) {
    return;
  }
  const ngtcp2_tstamp expiry = ngtcp2_conn_get_expiry(conn);
  if (expiry == UINT64_MAX) {
    timer.cancel();
    return;
  }
  const ngtcp2_tstamp now = timestamp(SteadyClock::now());
  const auto wait = std::chrono::nanoseconds(expiry > now ? expiry - now : 0);
  timer.expires_after(wait);
  timer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
    if (!error) {
      run_guarded("peer timer", [&] { self->on_timer(); });
    }
  });
}

void QuicLink::on_timer() {
  const std::lock_guard lock(core->mutex);
  if (ended) {
    return;
  }
  const int result = ngtcp2_conn_handle_expiry(conn, timestamp(SteadyClock::now()));
  if (result == NGTCP2_ERR_IDLE_CLOSE) {
    end({0, established ? "connection lost" : "unreachable", false});
    return;
  }
  if (result == NGTCP2_ERR_HANDSHAKE_TIMEOUT) {
    end({0, "unreachable", false});
    return;
  }
  if (result != 0) {
    fail_with(result);
    return;
  }
  flush(*this);
}

void QuicLink::schedule_flush() {
  if (flush_posted) {
    return;
  }
  flush_posted = true;
  boost::asio::post(core->io, [self = shared_from_this()] {
    run_guarded("peer flush", [&] {
      const std::lock_guard lock(self->core->mutex);
      self->flush_posted = false;
      flush(*self);
    });
  });
}

StreamState* QuicLink::next_stream_to_send() {
  if (streams.empty()) {
    return nullptr;
  }
  // Round robin from the stream after the last one served.
  auto start = streams.upper_bound(send_cursor);
  for (size_t i = 0; i < streams.size(); ++i) {
    if (start == streams.end()) {
      start = streams.begin();
    }
    StreamState& state = *start->second;
    const bool has_data = state.sent < state.queued;
    const bool has_finish = state.finish_wanted && !state.finish_sent;
    if (!state.blocked && !state.reset && !state.closed && (has_data || has_finish)) {
      send_cursor = state.id;
      return &state;
    }
    ++start;
  }
  return nullptr;
}

// ---- what the endpoint calls ----------------------------------------------------------------

Result<std::shared_ptr<TlsIdentity>> make_tls_identity(const KeyPair& keys) {
  auto identity = std::make_shared<TlsIdentity>();
  gnutls_privkey_t secret = nullptr;
  gnutls_pubkey_t public_key = nullptr;
  gnutls_pcert_st certificate{};
  gnutls_datum_t x{const_cast<unsigned char*>(keys.public_key.data()), 32};
  gnutls_datum_t k{const_cast<unsigned char*>(keys.secret_key.data()), 32};
  bool done =
      gnutls_certificate_allocate_credentials(&identity->credentials) >= 0 &&
      gnutls_privkey_init(&secret) >= 0 && gnutls_pubkey_init(&public_key) >= 0 &&
      gnutls_privkey_import_ecc_raw(secret, GNUTLS_ECC_CURVE_ED25519, &x, nullptr, &k) >= 0 &&
      gnutls_pubkey_import_ecc_raw(public_key, GNUTLS_ECC_CURVE_ED25519, &x, nullptr) >= 0 &&
      gnutls_pcert_import_rawpk(&certificate, public_key, 0) >= 0;
  if (done) {
    // The credentials own the certificate and the key from here on.
    done =
        gnutls_certificate_set_key(identity->credentials, nullptr, 0, &certificate, 1, secret) >= 0;
    if (done) {
      secret = nullptr;
    } else {
      gnutls_pcert_deinit(&certificate);
    }
  } else if (public_key != nullptr) {
    gnutls_pubkey_deinit(public_key);
  }
  if (secret != nullptr) {
    gnutls_privkey_deinit(secret);
  }
  if (!done) {
    return fail("cannot set up the endpoint's key");
  }
  return identity;
}

std::optional<PacketIds> read_packet_ids(ByteView packet) {
  if (packet.empty()) {
    return std::nullopt;
  }
  ngtcp2_version_cid ids{};
  if (ngtcp2_pkt_decode_version_cid(&ids, packet.data(), packet.size(), id_length) != 0) {
    return std::nullopt;
  }
  const bool long_header = (packet[0] & 0x80) != 0;
  if (long_header && ids.version != NGTCP2_PROTO_VER_V1) {
    return std::nullopt;
  }
  return PacketIds{id_text(ids.dcid, ids.dcidlen), long_header};
}

Result<std::shared_ptr<QuicLink>> start_client(const std::shared_ptr<Core>& core, Route route) {
  auto link = std::make_shared<QuicLink>(core, std::move(route), false);
  const ngtcp2_cid destination = random_id();
  const ngtcp2_cid source = random_id();
  ngtcp2_settings settings{};
  ngtcp2_transport_params params{};
  configure(*core, settings, params);
  const ngtcp2_callbacks calls = callbacks(false);
  if (ngtcp2_conn_client_new(&link->conn, &destination, &source, &link->path, NGTCP2_PROTO_VER_V1,
                             &calls, &settings, &params, nullptr, link.get()) != 0) {
    return fail("cannot start a connection");
  }
  TRY(link->set_up_tls());
  ngtcp2_conn_set_keep_alive_timeout(link->conn, nanoseconds(core->options.idle_timeout / 3));
  link->ids.push_back(id_text(source));
  core->bind_id(link->ids.back(), link);
  flush(*link);
  return link;
}

std::shared_ptr<QuicLink> start_server(const std::shared_ptr<Core>& core, ByteView packet,
                                       Route route) {
  ngtcp2_pkt_hd header{};
  if (ngtcp2_accept(&header, packet.data(), packet.size()) != 0) {
    return nullptr;
  }
  auto link = std::make_shared<QuicLink>(core, std::move(route), true);
  const ngtcp2_cid source = random_id();
  ngtcp2_settings settings{};
  ngtcp2_transport_params params{};
  configure(*core, settings, params);
  params.original_dcid = header.dcid;
  params.stateless_reset_token_present = 1;
  fill_random(params.stateless_reset_token);
  const ngtcp2_callbacks calls = callbacks(true);
  if (ngtcp2_conn_server_new(&link->conn, &header.scid, &source, &link->path, header.version,
                             &calls, &settings, &params, nullptr, link.get()) != 0) {
    return nullptr;
  }
  if (!link->set_up_tls()) {
    return nullptr;
  }
  ngtcp2_conn_set_keep_alive_timeout(link->conn, nanoseconds(core->options.idle_timeout / 3));
  // Later packets of the client still carry the id it chose first.
  for (const std::string& id : {id_text(header.dcid), id_text(source)}) {
    link->ids.push_back(id);
    core->bind_id(id, link);
  }
  core->links.insert(link);
  receive(*link, packet, SteadyClock::now());
  flush(*link);
  return link;
}

void receive(QuicLink& link, ByteView packet, Instant now) {
  if (link.ended) {
    // A peer that missed our close hears it again, a few times.
    if (!link.close_packet.empty() && link.close_repeats < max_close_repeats) {
      ++link.close_repeats;
      link.core->send_packet(link.route, link.close_packet);
    }
    return;
  }
  ngtcp2_pkt_info info{};
  const int result = ngtcp2_conn_read_pkt(link.conn, &link.path, &info, packet.data(),
                                          packet.size(), timestamp(now));
  if (result == NGTCP2_ERR_DRAINING) {
    ngtcp2_connection_close_error close{};
    ngtcp2_conn_get_connection_close_error(link.conn, &close);
    if (close.type == NGTCP2_CONNECTION_CLOSE_ERROR_CODE_TYPE_APPLICATION) {
      const auto* reason = reinterpret_cast<const char*>(close.reason);
      link.end({close.error_code, std::string(reason, close.reasonlen), true});
    } else {
      link.end({0, link.established ? "connection lost" : "unreachable", false});
    }
    return;
  }
  if (result == NGTCP2_ERR_DROP_CONN) {
    link.end({0, link.established ? "connection lost" : "unreachable", false});
    return;
  }
  if (result == NGTCP2_ERR_DISCARD_PKT) {
    return;
  }
  if (result != 0) {
    link.fail_with(result);
    return;
  }
  if (link.wrong_protocol) {
    link.fail_with(NGTCP2_ERR_CRYPTO);
    return;
  }
  link.core->changed.notify_all();
}

void flush(QuicLink& link) {
  if (link.ended) {
    return;
  }
  std::array<uint8_t, packet_size> buffer{};
  const ngtcp2_tstamp now = timestamp(SteadyClock::now());
  for (auto& [id, state] : link.streams) {
    state->blocked = false;
  }
  for (int packets = 0;; ++packets) {
    if (packets == packets_per_flush) {
      link.schedule_flush();
      break;
    }
    StreamState* stream = link.next_stream_to_send();
    ngtcp2_vec data{};
    size_t data_count = 0;
    uint32_t flags = NGTCP2_WRITE_STREAM_FLAG_NONE;
    int64_t stream_id = -1;
    if (stream != nullptr) {
      stream_id = stream->id;
      if (stream->sent < stream->queued) {
        const auto chunk = std::find_if(stream->chunks.begin(), stream->chunks.end(), [&](auto& c) {
          return c.start + c.bytes.size() > stream->sent;
        });
        const size_t at = stream->sent - chunk->start;
        data.base = reinterpret_cast<uint8_t*>(chunk->bytes.data()) + at;
        data.len = chunk->bytes.size() - at;
        data_count = 1;
      }
      if (stream->finish_wanted && stream->sent + data.len == stream->queued) {
        flags |= NGTCP2_WRITE_STREAM_FLAG_FIN;
      }
    }
    ngtcp2_ssize taken = -1;
    ngtcp2_pkt_info info{};
    const ngtcp2_ssize written =
        ngtcp2_conn_writev_stream(link.conn, &link.path, &info, buffer.data(), buffer.size(),
                                  &taken, flags, stream_id, &data, data_count, now);
    if (written < 0) {
      if (stream != nullptr &&
          (written == NGTCP2_ERR_STREAM_DATA_BLOCKED || written == NGTCP2_ERR_STREAM_SHUT_WR ||
           written == NGTCP2_ERR_STREAM_NOT_FOUND)) {
        stream->blocked = true;
        continue;
      }
      link.fail_with(static_cast<int>(written));
      return;
    }
    if (stream != nullptr && taken >= 0) {
      stream->sent += static_cast<uint64_t>(taken);
      if ((flags & NGTCP2_WRITE_STREAM_FLAG_FIN) != 0 && stream->sent == stream->queued) {
        stream->finish_sent = true;
      }
    }
    if (written == 0) {
      // Nothing to send, or congestion or pacing holds everything back until the timer.
      break;
    }
    link.core->send_packet(link.route, ByteView(buffer.data(), static_cast<size_t>(written)));
  }
  ngtcp2_conn_update_pkt_tx_time(link.conn, now);
  link.arm_timer();
  link.core->changed.notify_all();
}

void close_link(QuicLink& link, uint64_t code, std::string_view reason) {
  if (link.wire_closed) {
    return;
  }
  reason = reason.substr(0, max_reason_length);
  ngtcp2_connection_close_error close{};
  ngtcp2_connection_close_error_default(&close);
  ngtcp2_connection_close_error_set_application_error(
      &close, code, reinterpret_cast<const uint8_t*>(reason.data()), reason.size());
  std::array<uint8_t, packet_size> buffer{};
  ngtcp2_pkt_info info{};
  const ngtcp2_ssize written =
      ngtcp2_conn_write_connection_close(link.conn, &link.path, &info, buffer.data(), buffer.size(),
                                         &close, timestamp(SteadyClock::now()));
  if (written > 0) {
    link.close_packet.assign(buffer.begin(), buffer.begin() + written);
    link.core->send_packet(link.route, link.close_packet);
  }
  link.end({code, std::string(reason), true});
}

void release(QuicLink& link) {
  link.wire_closed = true;
  link.timer.cancel();
  link.forget_timer.cancel();
}

Route& route_of(QuicLink& link) {
  return link.route;
}

bool link_ended(const QuicLink& link) {
  return link.ended.has_value();
}

bool link_established(const QuicLink& link) {
  return link.established;
}

std::optional<CloseInfo> link_end(const QuicLink& link) {
  return link.ended;
}

// ---- the caller's side ----------------------------------------------------------------------

namespace {

// Waits on the core's lock until `done` holds, the link ends or the deadline passes.
template <typename Done>
Result<void> wait_for(std::unique_lock<std::mutex>& lock, QuicLink& link, Instant deadline,
                      Done done) {
  while (!done()) {
    if (link.ended) {
      return fail(link.end_text());
    }
    if (link.core->changed.wait_until(lock, deadline) == std::cv_status::timeout && !done()) {
      return link.ended ? fail(link.end_text()) : fail("timed out");
    }
  }
  return {};
}

class LinkStream final : public Stream {
 public:
  LinkStream(std::shared_ptr<QuicLink> link, std::shared_ptr<StreamState> state)
      : link_(std::move(link)), state_(std::move(state)) {}

  Result<size_t> read_some(std::span<std::byte> into, Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    StreamState& state = *state_;
    const auto readable = [&] {
      return state.read_at < state.received.size() || state.finish_received || state.reset;
    };
    // Bytes that arrived before the end are still read.
    if (!readable()) {
      TRY(wait_for(lock, *link_, deadline, readable));
    }
    if (state.read_at == state.received.size()) {
      if (state.reset && !state.finish_received) {
        return fail(link_->ended ? link_->end_text() : "connection lost");
      }
      return 0;
    }
    const size_t count = std::min(into.size(), state.received.size() - state.read_at);
    std::memcpy(into.data(), state.received.data() + state.read_at, count);
    state.read_at += count;
    if (state.read_at == state.received.size()) {
      state.received.clear();
      state.read_at = 0;
    } else if (state.read_at > (1u << 20) && state.read_at * 2 > state.received.size()) {
      state.received.erase(0, state.read_at);
      state.read_at = 0;
    }
    const bool post = state.credit_owed == 0;
    state.credit_owed += count;
    if (post && !link_->ended) {
      boost::asio::post(link_->core->io, [link = link_, state = state_] {
        run_guarded("peer credit", [&] {
          const std::lock_guard lock(link->core->mutex);
          if (!link->ended && state->credit_owed > 0) {
            ngtcp2_conn_extend_max_stream_offset(link->conn, state->id, state->credit_owed);
            ngtcp2_conn_extend_max_offset(link->conn, state->credit_owed);
            state->credit_owed = 0;
            flush(*link);
          }
        });
      });
    }
    return count;
  }

  Result<void> write(std::string_view bytes, Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    StreamState& state = *state_;
    if (link_->ended) {
      return fail(link_->end_text());
    }
    if (state.finish_wanted) {
      return fail("the stream is finished");
    }
    if (bytes.empty()) {
      return {};
    }
    state.chunks.push_back({state.queued, std::string(bytes)});
    state.queued += bytes.size();
    const uint64_t target = state.queued;
    link_->schedule_flush();
    TRY(wait_for(lock, *link_, deadline,
                 [&] { return state.sent >= target || state.closed || state.reset; }));
    if (state.sent < target) {
      return fail("connection lost");
    }
    return {};
  }

  size_t unacknowledged_bytes() const override {
    const std::lock_guard lock(link_->core->mutex);
    return static_cast<size_t>(state_->queued - std::min(state_->acknowledged, state_->queued));
  }

  void finish() override {
    const std::lock_guard lock(link_->core->mutex);
    if (!state_->finish_wanted && !link_->ended) {
      state_->finish_wanted = true;
      link_->schedule_flush();
    }
  }

 private:
  std::shared_ptr<QuicLink> link_;
  std::shared_ptr<StreamState> state_;
};

class LinkConnection final : public Connection {
 public:
  explicit LinkConnection(std::shared_ptr<QuicLink> link) : link_(std::move(link)) {}
  ~LinkConnection() override { close(0, ""); }

  Result<std::unique_ptr<Stream>> open_stream(Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    if (link_->ended) {
      return fail(link_->end_text());
    }
    struct Opening {
      bool done = false;
      int64_t id = -1;
    };
    auto opening = std::make_shared<Opening>();
    boost::asio::post(link_->core->io, [link = link_, opening] {
      run_guarded("peer stream", [&] {
        const std::lock_guard lock(link->core->mutex);
        if (!link->ended && ngtcp2_conn_open_bidi_stream(link->conn, &opening->id, nullptr) == 0) {
          link->stream(opening->id);
        } else {
          opening->id = -1;
        }
        opening->done = true;
        link->core->changed.notify_all();
      });
    });
    TRY(wait_for(lock, *link_, deadline, [&] { return opening->done; }));
    if (opening->id < 0) {
      return fail("no more streams on this connection");
    }
    return std::make_unique<LinkStream>(link_, link_->streams.at(opening->id));
  }

  Result<std::unique_ptr<Stream>> accept_stream(Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    TRY(wait_for(lock, *link_, deadline, [&] { return !link_->incoming.empty(); }));
    const int64_t id = link_->incoming.front();
    link_->incoming.pop_front();
    return std::make_unique<LinkStream>(link_, link_->stream(id));
  }

  void close(uint64_t code, std::string_view reason) override {
    const std::lock_guard lock(link_->core->mutex);
    if (link_->ended || link_->core->closed) {
      return;
    }
    // The caller's view ends now; the close goes out from the network thread.
    link_->ended = CloseInfo{code, std::string(reason.substr(0, max_reason_length)), true};
    link_->core->changed.notify_all();
    boost::asio::post(link_->core->io, [link = link_, code, reason = std::string(reason)] {
      run_guarded("peer close", [&] {
        const std::lock_guard lock(link->core->mutex);
        close_link(*link, code, reason);
      });
    });
  }

  std::optional<CloseInfo> closed() const override {
    const std::lock_guard lock(link_->core->mutex);
    return link_->ended;
  }

  std::optional<CloseInfo> wait_closed(Instant deadline) override {
    std::unique_lock lock(link_->core->mutex);
    link_->core->changed.wait_until(lock, deadline, [&] { return link_->ended.has_value(); });
    return link_->ended;
  }

  Path path() const override {
    const std::lock_guard lock(link_->core->mutex);
    return link_->core->path_of(link_->route, SteadyClock::now());
  }

  std::string peer_key() const override {
    const std::lock_guard lock(link_->core->mutex);
    return std::string(as_text(link_->proven_key));
  }

 private:
  std::shared_ptr<QuicLink> link_;
};

}  // namespace

std::unique_ptr<Connection> connection_of(const std::shared_ptr<QuicLink>& link) {
  return std::make_unique<LinkConnection>(link);
}

}  // namespace corvane::peer
