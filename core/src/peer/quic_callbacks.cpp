/*
 * Turns ngtcp2's events into changes of the link's state. The callbacks run inside the reads,
 * writes and timer handling of quic.cpp, so they only record what happened and leave sending and
 * closing to the code that called ngtcp2. Connection ids are kept in step between the link and the
 * core, the handshake's outcome becomes either established or wrong_protocol, and stream events
 * update the StreamState that readers and flush use.
 */
#include "peer/quic_callbacks.h"

#include <algorithm>
#include <span>
#include <vector>

#include <ngtcp2/ngtcp2_crypto.h>

#include "base/crypto.h"
#include "peer/quic_link.h"

namespace corvane::peer {
namespace {

void random_bytes(uint8_t* dest, size_t length, const ngtcp2_rand_ctx*) {
  fill_random(std::span<uint8_t>(dest, length));
}

// ngtcp2 asks for spare ids that the peer may switch to. Each must be bound in the core as well as
// listed on the link, or packets sent to it would not find the link.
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
  // The link counts as established only if the agreed protocol is exactly ours and the peer has
  // proven its key.
  if (gnutls_alpn_get_selected_protocol(link.session, &protocol) != 0 ||
      std::string_view(reinterpret_cast<const char*>(protocol.data), protocol.size) != wanted ||
      !link.key_proven) {
    link.wrong_protocol = true;
    // Returns success even on refusal: an error would surface as a generic callback failure, while
    // the flag lets receive close with the proper alert.
    return 0;
  }
  link.established = true;
  // A server learns who called only now, so the route gets its key here; a client's route named
  // the key from the start.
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
  // ngtcp2 delivers a stream's bytes in order and without gaps, so appending is enough. It does
  // not by itself give the peer new flow-control credit.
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
  // ngtcp2 keeps pointers into the chunks for retransmission, so a chunk may go only when all of
  // it is acknowledged. With chunks 0 to 100 and 100 to 150, an acknowledgement up to 120 frees
  // the first and keeps the second whole.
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
    // A stream that closes before its finish arrived was cut short, and marking it reset keeps it
    // from passing for complete. The entry stays in the map, where next_stream_to_send skips it.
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

}  // namespace

// The cryptographic steps go to ngtcp2's own helpers. The roles differ only at the start: a server
// derives keys from the client's first packet, while a client sends that packet and may be told to
// retry.
ngtcp2_callbacks link_callbacks(bool server) {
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

}  // namespace corvane::peer
