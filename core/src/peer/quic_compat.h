#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <ngtcp2/ngtcp2.h>

// What the ngtcp2 releases that the link is built with (Debian 12 has 0.12, Debian 13 1.11) name or
// want differently: the close of a connection, `ngtcp2_ccerr` and its `ngtcp2_ccerr_*` functions
// from 1.0 on, `ngtcp2_connection_close_error` before; and the server's echo of the client's first
// id, which 1.0 sends only when marked present. The rest of the link goes through these alone.
namespace corvane::peer {

#if NGTCP2_VERSION_NUM >= 0x010000

using QuicClose = ngtcp2_ccerr;

// A close with the application's code and reason. ngtcp2 keeps a pointer to the reason, which
// must outlive the packet's writing.
inline QuicClose application_close(uint64_t code, std::string_view reason) {
  QuicClose close{};
  ngtcp2_ccerr_default(&close);
  ngtcp2_ccerr_set_application_error(&close, code, reinterpret_cast<const uint8_t*>(reason.data()),
                                     reason.size());
  return close;
}

// A transport close for the handshake's TLS alert.
inline QuicClose tls_alert_close(uint8_t alert) {
  QuicClose close{};
  ngtcp2_ccerr_default(&close);
  ngtcp2_ccerr_set_tls_alert(&close, alert, nullptr, 0);
  return close;
}

// A transport close for one of ngtcp2's own errors (NGTCP2_ERR_*).
inline QuicClose library_error_close(int error) {
  QuicClose close{};
  ngtcp2_ccerr_default(&close);
  ngtcp2_ccerr_set_liberr(&close, error, nullptr, 0);
  return close;
}

// The close that the peer sent, once reading reported NGTCP2_ERR_DRAINING.
inline QuicClose received_close(ngtcp2_conn* conn) {
  return *ngtcp2_conn_get_ccerr(conn);
}

inline bool by_application(const QuicClose& close) {
  return close.type == NGTCP2_CCERR_TYPE_APPLICATION;
}

// The server's transport parameters name the id of the client's first Initial packet.
inline void set_original_id(ngtcp2_transport_params& params, const ngtcp2_cid& id) {
  params.original_dcid = id;
  params.original_dcid_present = 1;
}

#else

using QuicClose = ngtcp2_connection_close_error;

inline QuicClose application_close(uint64_t code, std::string_view reason) {
  QuicClose close{};
  ngtcp2_connection_close_error_default(&close);
  ngtcp2_connection_close_error_set_application_error(
      &close, code, reinterpret_cast<const uint8_t*>(reason.data()), reason.size());
  return close;
}

inline QuicClose tls_alert_close(uint8_t alert) {
  QuicClose close{};
  ngtcp2_connection_close_error_default(&close);
  ngtcp2_connection_close_error_set_transport_error_tls_alert(&close, alert, nullptr, 0);
  return close;
}

inline QuicClose library_error_close(int error) {
  QuicClose close{};
  ngtcp2_connection_close_error_default(&close);
  ngtcp2_connection_close_error_set_transport_error_liberr(&close, error, nullptr, 0);
  return close;
}

inline QuicClose received_close(ngtcp2_conn* conn) {
  QuicClose close{};
  ngtcp2_conn_get_connection_close_error(conn, &close);
  return close;
}

inline bool by_application(const QuicClose& close) {
  return close.type == NGTCP2_CONNECTION_CLOSE_ERROR_CODE_TYPE_APPLICATION;
}

inline void set_original_id(ngtcp2_transport_params& params, const ngtcp2_cid& id) {
  params.original_dcid = id;
}

#endif

// Both name the close's fields alike.
inline uint64_t error_code(const QuicClose& close) {
  return close.error_code;
}

inline std::string_view reason_of(const QuicClose& close) {
  return {reinterpret_cast<const char*>(close.reason), close.reasonlen};
}

// The packet that carries `close`, into `buffer`; its length, 0 for a close that sends nothing
// (an idle one), or a negative NGTCP2_ERR_*.
inline ngtcp2_ssize write_close_packet(ngtcp2_conn* conn, ngtcp2_path* path, const QuicClose& close,
                                       uint8_t* buffer, size_t size, ngtcp2_tstamp now) {
  ngtcp2_pkt_info info{};
  return ngtcp2_conn_write_connection_close(conn, path, &info, buffer, size, &close, now);
}

}  // namespace corvane::peer
