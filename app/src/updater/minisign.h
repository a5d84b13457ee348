#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"

// Ed25519 signatures in the minisign file format. A signature file has four lines: an untrusted
// comment, the signature of the content (of its BLAKE2b-512 digest for the "ED" kind, of the
// content itself for the older "Ed" kind), a trusted comment, and a signature of the first
// signature followed by the trusted comment. Every error text says what went wrong for the user.
namespace corvane::updater::minisign {

using KeyId = std::array<uint8_t, 8>;

struct PublicKey {
  KeyId id{};
  std::array<uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = true;
  KeyId key_id{};
  std::array<uint8_t, 64> content_signature{};
  std::string trusted_comment;
  std::array<uint8_t, 64> comment_signature{};
};

// The public-key file, the base64 text of that file (as build settings hold it), or its key line.
Result<PublicKey> read_public_key(std::string_view text);

// The signature file, or the base64 text of it.
Result<Signature> read_signature(std::string_view text);

// The trusted comment once its signature holds. This needs no content, so an offer can be judged
// before anything is downloaded.
Result<std::string> verified_comment(const Signature& signature, const PublicKey& key);

// The content's own signature, and the trusted comment's.
Status verify(ByteView content, const Signature& signature, const PublicKey& key);

// The trusted comment is fields apart by white space; the one that begins "version:" must name
// exactly `version`.
Status check_signed_version(std::string_view trusted_comment, std::string_view version);

}  // namespace corvane::updater::minisign
