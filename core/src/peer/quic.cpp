/*
 * Drives a QUIC connection from its first packet until it is forgotten. start_client and
 * start_server set up the ngtcp2 connection, its TLS and its ids. After that, receive feeds
 * datagrams in, and flush writes out handshake data, acknowledgements and stream data and re-arms
 * the timer, whose expiry leads back to flush. Once a link runs, failures, peer closes and local
 * closes go through end, which keeps the first reason, stops the timer and starts the drain.
 * ngtcp2's callbacks change the same link state from inside these calls, so the core's lock must
 * be held around them.
 */
#include "peer/quic.h"

#include <algorithm>
#include <array>
#include <utility>

#include <boost/asio/post.hpp>
#include <ngtcp2/ngtcp2_crypto.h>

#include "base/crypto.h"
#include "base/thread.h"
#include "peer/quic_callbacks.h"
#include "peer/quic_link.h"

// The link on the network thread: its packets in and out, its timer, its close and its drain.
namespace corvane::peer {
namespace {

constexpr uint64_t stream_window = 8 * 1024 * 1024;
constexpr uint64_t connection_window = 16 * 1024 * 1024;
constexpr uint64_t max_streams = 8;
// How many packets one flush writes before it lets the other links have the thread.
constexpr int packets_per_flush = 256;
// How long an ended link keeps answering with its close, then is forgotten.
constexpr Milliseconds drain_time{1000};
constexpr int max_close_repeats = 4;
constexpr uint8_t alert_no_application_protocol = 120;

ngtcp2_duration nanoseconds(Milliseconds duration) {
  return static_cast<ngtcp2_duration>(duration.count()) * NGTCP2_MILLISECONDS;
}

// Ids we pick must be id_length bytes long: a short header does not say how long its id is, so
// read_packet_ids assumes this length.
ngtcp2_cid random_id() {
  ngtcp2_cid id{};
  std::array<uint8_t, id_length> bytes{};
  fill_random(bytes);
  ngtcp2_cid_init(&id, bytes.data(), bytes.size());
  return id;
}

void configure(const Core& core, ngtcp2_settings& settings, ngtcp2_transport_params& params) {
  ngtcp2_settings_default(&settings);
  settings.initial_ts = timestamp(SteadyClock::now());
  // Relay headers ride on top, and nothing may depend on the path's real size.
  settings.max_tx_udp_payload_size = packet_size;
  settings.no_pmtud = 1;
  settings.handshake_timeout = nanoseconds(core.options.handshake_timeout);
  // Upper bounds for ngtcp2's window tuning: a connection starts at 16 MiB and may grow to 32, a
  // stream starts at 8 MiB and may grow to 16.
  settings.max_window = connection_window * 2;
  settings.max_stream_window = stream_window * 2;
  ngtcp2_transport_params_default(&params);
  params.initial_max_stream_data_bidi_local = stream_window;
  params.initial_max_stream_data_bidi_remote = stream_window;
  params.initial_max_data = connection_window;
  params.initial_max_streams_bidi = max_streams;
  // Zero keeps the peer from opening one-way streams; the link works with bidirectional ones only.
  params.initial_max_streams_uni = 0;
  params.max_idle_timeout = nanoseconds(core.options.idle_timeout);
  params.disable_active_migration = 1;
}

}  // namespace

// Creates the state on first use. Code that must not bring an unknown id to life looks in streams
// directly instead.
std::shared_ptr<StreamState> QuicLink::stream(int64_t id) {
  auto& state = streams[id];
  if (!state) {
    state = std::make_shared<StreamState>();
    state->id = id;
  }
  return state;
}

// Empty while the link runs. An application close without a reason reads as "closed", so an ended
// link can still be told apart here.
std::string QuicLink::end_text() const {
  if (!ended) {
    return {};
  }
  if (ended->by_application) {
    return ended->reason.empty() ? "closed" : ended->reason;
  }
  return ended->reason;
}

// May be called again: the first reason stays and the drain is started once. Waiters on changed
// are woken so that they notice the end.
void QuicLink::end(CloseInfo info) {
  if (!ended) {
    ended = std::move(info);
  }
  wire_closed = true;
  timer.cancel();
  core->changed.notify_all();
  if (forgetting_) {
    return;
  }
  forgetting_ = true;
  forget_timer.expires_after(drain_time);
  // The handler's shared pointer keeps the link alive through the drain. If the wait is cancelled,
  // as release does, the handler gets an error and skips forget.
  forget_timer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
    if (!error) {
      const std::lock_guard lock(self->core->mutex);
      self->core->forget(self);
    }
  });
}

void QuicLink::write_close(const QuicClose& close) {
  std::array<uint8_t, packet_size> buffer{};
  const ngtcp2_ssize written = write_close_packet(conn, &path, close, buffer.data(), buffer.size(),
                                                  timestamp(SteadyClock::now()));
  // The packet is kept so that receive can repeat it. When nothing could be written, close_packet
  // stays empty and there is no repeat.
  if (written > 0) {
    close_packet.assign(buffer.begin(), buffer.begin() + written);
    core->send_packet(route, close_packet);
  }
}

// The same failure reads differently by phase: an idle timeout is "unreachable" before the
// handshake completes and "connection lost" after it.
CloseInfo QuicLink::lost_or_unreachable() const {
  return {0, established ? "connection lost" : "unreachable", false};
}

// Tells the peer why before ending the link. wrong_protocol is tested first because that refusal
// is ours, so ngtcp2 has no TLS alert of its own to report for it.
void QuicLink::fail_with(int error) {
  if (wire_closed) {
    return;
  }
  if (wrong_protocol) {
    write_close(tls_alert_close(alert_no_application_protocol));
  } else if (error == NGTCP2_ERR_CRYPTO) {
    write_close(tls_alert_close(ngtcp2_conn_get_tls_alert(conn)));
  } else {
    write_close(library_error_close(error));
  }
  end(lost_or_unreachable());
}

void QuicLink::arm_timer() {
  if (ended) {
    return;
  }
  const ngtcp2_tstamp expiry = ngtcp2_conn_get_expiry(conn);
  // UINT64_MAX is how ngtcp2 says that it has no deadline.
  if (expiry == UINT64_MAX) {
    timer.cancel();
    return;
  }
  const ngtcp2_tstamp now = timestamp(SteadyClock::now());
  // The values are unsigned, so a deadline already past must become a zero wait; subtracting would
  // wrap to a huge one.
  const auto wait = std::chrono::nanoseconds(expiry > now ? expiry - now : 0);
  // Setting a new expiry cancels the pending wait, whose handler then sees an error, so re-arming
  // after each flush does not pile up timers.
  timer.expires_after(wait);
  timer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
    if (!error) {
      run_guarded("peer timer", [&] { self->on_timer(); });
    }
  });
}

void QuicLink::on_timer() {
  const std::lock_guard lock(core->mutex);
  // Cancelling cannot recall a handler that is already queued, so the link may have ended before
  // this one got the lock.
  if (ended) {
    return;
  }
  const int result = ngtcp2_conn_handle_expiry(conn, timestamp(SteadyClock::now()));
  if (result == NGTCP2_ERR_IDLE_CLOSE) {
    end(lost_or_unreachable());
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
  // Handling the expiry only updates ngtcp2's state; flush sends the resulting probes or
  // retransmissions and arms the next deadline.
  flush(*this);
}

void QuicLink::schedule_flush() {
  if (flush_posted_) {
    return;
  }
  flush_posted_ = true;
  boost::asio::post(core->io, [self = shared_from_this()] {
    run_guarded("peer flush", [&] {
      const std::lock_guard lock(self->core->mutex);
      // Cleared before flushing, so that a flush which hits its packet limit again can post the
      // next one.
      self->flush_posted_ = false;
      flush(*self);
    });
  });
}

// Picks a stream with unsent data or an unsent finish. With streams 0, 4 and 8 and the cursor at
// 4, the order tried is 8, 0, 4, so a busy stream cannot starve the others.
StreamState* QuicLink::next_stream_to_send() {
  if (streams.empty()) {
    return nullptr;
  }
  // Round robin from the stream after the last one served.
  auto start = streams.upper_bound(send_cursor_);
  for (size_t i = 0; i < streams.size(); ++i) {
    if (start == streams.end()) {
      start = streams.begin();
    }
    StreamState& state = *start->second;
    const bool has_data = state.sent < state.queued;
    const bool has_finish = state.finish_wanted && !state.finish_sent;
    if (!state.blocked && !state.reset && !state.closed && (has_data || has_finish)) {
      send_cursor_ = state.id;
      return &state;
    }
    ++start;
  }
  return nullptr;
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
  // Short headers carry no version field, so the check applies to long ones only.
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
  const ngtcp2_callbacks calls = link_callbacks(false);
  if (ngtcp2_conn_client_new(&link->conn, &destination, &source, &link->path, NGTCP2_PROTO_VER_V1,
                             &calls, &settings, &params, nullptr, link.get()) != 0) {
    return fail("cannot start a connection");
  }
  TRY(link->set_up_tls());
  // Pinging at a third of the idle timeout leaves room for lost pings: with a timeout of 30
  // seconds, one goes out after 10 quiet seconds.
  ngtcp2_conn_set_keep_alive_timeout(link->conn, nanoseconds(core->options.idle_timeout / 3));
  link->ids.push_back(id_text(source));
  core->bind_id(link->ids.back(), link);
  flush(*link);
  return link;
}

// The returned link may already have ended, since its first packet is processed before returning.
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
  // QUIC makes the server echo the id the client first addressed, and the client drops the
  // connection if it does not match.
  set_original_id(params, header.dcid);
  params.stateless_reset_token_present = 1;
  fill_random(params.stateless_reset_token);
  const ngtcp2_callbacks calls = link_callbacks(true);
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

// Processes one datagram without answering it: acknowledgements and replies wait for the next
// flush. Only a link that has already ended answers here, with its stored close.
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
  // The peer has closed. Only an application close carries a code and reason worth passing on;
  // other closes are reported by phase.
  if (result == NGTCP2_ERR_DRAINING) {
    const QuicClose close = received_close(link.conn);
    if (by_application(close)) {
      link.end({error_code(close), std::string(reason_of(close)), true});
    } else {
      link.end(link.lost_or_unreachable());
    }
    return;
  }
  // ngtcp2 asks for the connection to be dropped silently, so no close is written.
  if (result == NGTCP2_ERR_DROP_CONN) {
    link.end(link.lost_or_unreachable());
    return;
  }
  if (result == NGTCP2_ERR_DISCARD_PKT) {
    return;
  }
  if (result != 0) {
    link.fail_with(result);
    return;
  }
  // handshake_completed only sets the flag, because a close cannot be written from inside ngtcp2's
  // read. It is acted on here, once the read has returned.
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
  // Flow-control credit may have arrived since the last flush, so each stream gets a fresh try.
  for (auto& [id, state] : link.streams) {
    state->blocked = false;
  }
  for (int packets = 0;; ++packets) {
    if (packets == packets_per_flush) {
      link.schedule_flush();
      break;
    }
    // Without a stream the loop still runs with id -1, which lets ngtcp2 write handshake data,
    // acknowledgements and other control frames.
    StreamState* stream = link.next_stream_to_send();
    ngtcp2_vec data{};
    size_t data_count = 0;
    uint32_t flags = NGTCP2_WRITE_STREAM_FLAG_NONE;
    int64_t stream_id = -1;
    if (stream != nullptr) {
      stream_id = stream->id;
      if (stream->sent < stream->queued) {
        // With chunks covering 0 to 100 and 100 to 150 and sent at 120, this finds the second,
        // giving offset 20 and 30 bytes.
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
        // Only this stream is stuck. Marking it makes next_stream_to_send pass over it, so the
        // retry moves on to another stream.
        stream->blocked = true;
        continue;
      }
      link.fail_with(static_cast<int>(written));
      return;
    }
    // A taken of -1 means the packet went out without this stream's data, which is offered again
    // next round. A partial take moves sent forward, and the finish counts as sent only once
    // everything queued is in.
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
  // Pacing needs the time of the burst, and the deadline depends on what was just written, so both
  // steps follow the loop.
  ngtcp2_conn_update_pkt_tx_time(link.conn, now);
  link.arm_timer();
  link.core->changed.notify_all();
}

void close_link(QuicLink& link, uint64_t code, std::string_view reason) {
  if (link.wire_closed) {
    return;
  }
  // Cut before both uses, so the peer and the local caller see the same reason.
  reason = reason.substr(0, max_reason_length);
  link.write_close(application_close(code, reason));
  link.end({code, std::string(reason), true});
}

// Setting wire_closed makes a later close_link or fail_with do nothing. The cancelled handlers
// drop their shared pointers to the link.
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

}  // namespace corvane::peer
