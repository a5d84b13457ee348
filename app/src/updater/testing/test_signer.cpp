/*
 * Makes minisign key pairs and signature files in memory, so that tests can feed the updater's
 * checks without a stored key. The constructor fills the key id and both keys, and the public-key
 * text and every signature carry that same id.
 */
#include "updater/testing/test_signer.h"

#include <fmt/core.h>
#include <sodium.h>

#include "base/crypto.h"
#include "base/encoding.h"

namespace corvane::updater::testing {
namespace {

std::array<uint8_t, 64> signature_of(ByteView message, const std::array<uint8_t, 64>& secret) {
  std::array<uint8_t, 64> signature{};
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secret.data());
  return signature;
}

}  // namespace

TestSigner::TestSigner() {
  // libsodium has to be initialised before its key functions are used.
  init_sodium();
  crypto_sign_keypair(public_key_.data(), secret_key_.data());
  fill_random(key_id_);
}

std::string TestSigner::public_key() const {
  // Two algorithm letters, the 8-byte id and the 32-byte key make 42 bytes. They are base64 text
  // inside the file, and the file as a whole is encoded again.
  Bytes line = {'E', 'd'};
  append(line, key_id_);
  append(line, public_key_);
  return to_base64(as_bytes(fmt::format("untrusted comment: minisign public key {}\n{}\n",
                                        to_hex(key_id_), to_base64(line))));
}

std::string TestSigner::sign(ByteView content, std::string_view version) const {
  return sign_with_comment(
      content, fmt::format("timestamp:1767225600\tfile:Corvane_{}_amd64.AppImage\tversion:{}",
                           version, version));
}

std::string TestSigner::sign_with_comment(ByteView content, std::string_view trusted_comment,
                                          bool prehashed) const {
  std::array<uint8_t, crypto_generichash_BYTES_MAX> digest{};
  ByteView message = content;
  if (prehashed) {
    crypto_generichash(digest.data(), digest.size(), content.data(), content.size(), nullptr, 0);
    // The 64-byte digest is signed in place of the content, which the algorithm letters "ED"
    // announce; "Ed" means the content itself.
    message = digest;
  }
  const auto content_signature = signature_of(message, secret_key_);
  Bytes line = {'E', prehashed ? uint8_t{'D'} : uint8_t{'d'}};
  append(line, key_id_);
  append(line, content_signature);
  // The second signature covers the first one followed by the comment, so neither can be exchanged
  // alone.
  Bytes signed_comment(content_signature.begin(), content_signature.end());
  append(signed_comment, as_bytes(trusted_comment));
  return fmt::format("untrusted comment: signature from a test key\n{}\ntrusted comment: {}\n{}\n",
                     to_base64(line), trusted_comment,
                     to_base64(signature_of(signed_comment, secret_key_)));
}

}  // namespace corvane::updater::testing
