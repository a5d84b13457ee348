/*
 * Sets up GnuTLS for a QUIC connection whose two sides identify themselves by bare Ed25519 keys
 * instead of certificate chains. make_tls_identity turns a key pair into credentials, which
 * set_up_tls attaches to the session of each link. During the handshake GnuTLS calls verify_peer,
 * which finds its link through the session pointer, stores the peer's key there and marks it
 * proven.
 */
#include <cstring>

#include <gnutls/abstract.h>
#include <gnutls/crypto.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>

#include "peer/quic.h"
#include "peer/quic_link.h"

// The handshake's credentials and the check of the key that the peer proves.
namespace corvane::peer {
namespace {

// TLS 1.3 only, X25519, and Ed25519 raw public keys on both sides.
constexpr const char* priorities =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:-CIPHER-ALL:+AES-128-GCM:+CHACHA20-POLY1305:-GROUP-ALL:"
    "+GROUP-X25519:-SIGN-ALL:+SIGN-EDDSA-ED25519:-CTYPE-ALL:+CTYPE-SRV-RAWPK:+CTYPE-CLI-RAWPK:"
    "%DISABLE_TLS13_COMPAT_MODE";

// Returns 0 to let the handshake go on and -1 to end it. `key_proven` is set last, after every
// check; `proven_key` alone says nothing, as it is already filled when the dialler's comparison
// fails.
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
    // Exports a copy of the key, so `key` can be released before the result is looked at. An
    // Ed25519 key has no y, hence the null.
    result = gnutls_pubkey_export_ecc_raw(key, &curve, &x, nullptr);
  }
  gnutls_pubkey_deinit(key);
  if (result < 0) {
    return -1;
  }
  // The length alone would not do: an X25519 key has 32 bytes as well. It also guards the copy
  // below, which fills `proven_key` exactly.
  const bool usable = curve == GNUTLS_ECC_CURVE_ED25519 && x.size == link.proven_key.size();
  if (usable) {
    std::memcpy(link.proven_key.data(), x.data, x.size);
  }
  // GnuTLS allocated this in the export; it is freed on both outcomes, before the early return.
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

}  // namespace

// Needs `conn` to exist already, since the finished session is handed to it at the end.
Result<void> QuicLink::set_up_tls() {
  // Raw public keys are refused by GnuTLS unless enabled here. QUIC has no EndOfEarlyData message,
  // and without tickets no session is resumed, so each connection runs the full key check.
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
  // Mandatory: the handshake fails when the two sides share no protocol, instead of going on
  // without one.
  if (gnutls_alpn_set_protocols(session, &protocol, 1, GNUTLS_ALPN_MANDATORY) < 0) {
    return fail("cannot set up TLS");
  }
  // Without a verify function GnuTLS would take any key.
  gnutls_session_set_verify_function(session, verify_peer);
  // A TLS server gets no certificate from the client unless it asks; with REQUIRE a dialler that
  // sends none is turned away.
  if (server) {
    gnutls_certificate_server_set_request(session, GNUTLS_CERT_REQUIRE);
  }
  // Both verify_peer and ngtcp2's GnuTLS callbacks read this pointer as an ngtcp2_crypto_conn_ref,
  // so `reference_` must stay at its address as long as the session lives.
  gnutls_session_set_ptr(session, &reference_);
  ngtcp2_conn_set_tls_native_handle(conn, session);
  return {};
}

Result<std::shared_ptr<TlsIdentity>> make_tls_identity(const KeyPair& keys) {
  auto identity = std::make_shared<TlsIdentity>();
  gnutls_privkey_t secret = nullptr;
  gnutls_pubkey_t public_key = nullptr;
  gnutls_pcert_st certificate{};
  gnutls_datum_t x{const_cast<unsigned char*>(keys.public_key.data()), 32};
  gnutls_datum_t k{const_cast<unsigned char*>(keys.secret_key.data()), 32};
  // Stops at the first step that fails, leaving later handles null; the clean-up below relies on
  // that. The import into the certificate comes last, because from then on the certificate owns
  // the public key.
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
      // Keeps the release below from freeing a key that now belongs to the credentials.
      secret = nullptr;
    } else {
      // Releases the public key along with the certificate.
      gnutls_pcert_deinit(&certificate);
    }
  } else if (public_key != nullptr) {
    // The certificate never took the public key over, so it is released on its own.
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

}  // namespace corvane::peer
