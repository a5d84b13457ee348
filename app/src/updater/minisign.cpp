/*
 * Reads minisign keys and signatures and decides whether they vouch for an update. Text goes
 * through file_lines and decode_line, which settle its form and exact sizes, and only then is cut
 * into the fixed arrays of PublicKey and Signature. verify starts with verified_comment, so
 * content is never accepted under a trusted comment that does not hold. Comparing the version is a
 * separate step, meant for a comment that has already been verified.
 */
#include "updater/minisign.h"

#include <algorithm>

#include <sodium.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace corvane::updater::minisign {
namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";
constexpr std::string_view version_field = "version:";
constexpr size_t algorithm_bytes = 2;
// 2 + 8 + 32 = 42 bytes; a signature line below is 2 + 8 + 64 = 74.
constexpr size_t public_key_bytes = algorithm_bytes + sizeof(KeyId) + 32;
constexpr size_t signature_bytes = algorithm_bytes + sizeof(KeyId) + 64;

// The caller must make sure that offset + size lies within bytes, as subspan does not check. Here
// decode_line has already fixed the length.
template <size_t size>
std::array<uint8_t, size> take(ByteView bytes, size_t offset) {
  std::array<uint8_t, size> part{};
  std::ranges::copy(bytes.subspan(offset, size), part.begin());
  return part;
}

// The lines of a file given as itself or as its base64 text.
std::vector<std::string> file_lines(std::string_view text) {
  std::string file(trim(text));
  if (!file.starts_with(untrusted_prefix)) {
    const auto decoded = from_base64(file);
    // A bare key line is valid base64 too, but decodes to binary without this prefix, so it is
    // kept as it came.
    if (decoded && as_text(*decoded).starts_with(untrusted_prefix)) {
      file = std::string(as_text(*decoded));
    }
  }
  std::vector<std::string> lines;
  for (const std::string_view line : split_lines(file)) {
    lines.emplace_back(trim_end(line));
  }
  return lines;
}

// The exact size is what lets callers cut out parts without further bounds checks. They replace
// this error with their own text.
Result<Bytes> decode_line(std::string_view line, size_t size) {
  auto bytes = from_base64(trim(line));
  if (!bytes || bytes->size() != size) {
    return fail("wrong size");
  }
  return std::move(*bytes);
}

bool ed25519_holds(ByteView message, ByteView signature, const PublicKey& key) {
  init_sodium();
  return crypto_sign_verify_detached(signature.data(), message.data(), message.size(),
                                     key.key.data()) == 0;
}

}  // namespace

Result<PublicKey> read_public_key(std::string_view text) {
  const std::vector<std::string> lines = file_lines(text);
  // Two or more lines are taken as a key file, with the key on the second; a single line is taken
  // as the key itself.
  const std::string key_line = lines.size() >= 2 && lines[0].starts_with(untrusted_prefix)
                                   ? lines[1]
                               : lines.size() == 1 ? lines[0]
                                                   : "";
  const auto bytes = decode_line(key_line, public_key_bytes);
  // Public keys carry "Ed" whichever kind of signature they check; "ED" occurs only in signatures.
  if (!bytes || as_text(ByteView(*bytes).first(algorithm_bytes)) != "Ed") {
    return fail("the update public key could not be decoded");
  }
  return PublicKey{take<sizeof(KeyId)>(*bytes, algorithm_bytes),
                   take<32>(*bytes, algorithm_bytes + sizeof(KeyId))};
}

Result<Signature> read_signature(std::string_view text) {
  const std::vector<std::string> lines = file_lines(text);
  if (lines.size() < 4 || !lines[0].starts_with(untrusted_prefix) ||
      !lines[2].starts_with(trusted_prefix)) {
    return fail("the update signature could not be decoded");
  }
  const auto signed_bytes = decode_line(lines[1], signature_bytes);
  // The comment's signature is 64 bare bytes, with no algorithm or key id in front.
  const auto comment_bytes = decode_line(lines[3], 64);
  // This view points into signed_bytes, which must outlive it.
  const std::string_view algorithm =
      signed_bytes ? as_text(ByteView(*signed_bytes).first(algorithm_bytes)) : "";
  if (!comment_bytes || (algorithm != "ED" && algorithm != "Ed")) {
    return fail("the update signature could not be decoded");
  }
  const std::string comment = lines[2].substr(trusted_prefix.size());
  if (!is_valid_utf8(comment)) {
    return fail("the update signature's trusted comment is not valid UTF-8");
  }
  return Signature{
      .prehashed = algorithm == "ED",
      .key_id = take<sizeof(KeyId)>(*signed_bytes, algorithm_bytes),
      .content_signature = take<64>(*signed_bytes, algorithm_bytes + sizeof(KeyId)),
      .trusted_comment = comment,
      .comment_signature = take<64>(*comment_bytes, 0),
  };
}

Result<std::string> verified_comment(const Signature& signature, const PublicKey& key) {
  // The id only picks out a mismatched key early, for a clearer error. It proves nothing by
  // itself; the signature check below does.
  if (signature.key_id != key.id) {
    return fail("the update was signed with another key");
  }
  // The signed message is the 64 bytes of the content signature followed directly by the comment,
  // without its prefix. This ties the two together: a comment taken from another release's
  // signature fails here.
  Bytes signed_part(signature.content_signature.begin(), signature.content_signature.end());
  append(signed_part, as_bytes(std::string_view(signature.trusted_comment)));
  if (!ed25519_holds(signed_part, signature.comment_signature, key)) {
    return fail("the update signature's trusted comment does not verify");
  }
  return signature.trusted_comment;
}

Status verify(ByteView content, const Signature& signature, const PublicKey& key) {
  TRY(verified_comment(signature, key));
  // Declared outside the branch because message may point into it until the last check.
  std::array<uint8_t, crypto_generichash_BYTES_MAX> digest{};
  ByteView message = content;
  if (signature.prehashed) {
    init_sodium();
    // At the maximum size of 64 bytes and without a key this is the BLAKE2b-512 digest that the
    // "ED" kind signs.
    crypto_generichash(digest.data(), digest.size(), content.data(), content.size(), nullptr, 0);
    message = digest;
  }
  if (!ed25519_holds(message, signature.content_signature, key)) {
    return fail("the update signature does not verify");
  }
  return {};
}

Status check_signed_version(std::string_view trusted_comment, std::string_view version) {
  // The first field with the prefix decides, and later ones are not looked at. The comparison is
  // by text, not by version order, so "0.8.0-beta.1" does not pass for "0.8.0".
  for (const std::string_view field : split_words(trusted_comment)) {
    if (field.starts_with(version_field)) {
      const std::string_view named = field.substr(version_field.size());
      if (named != version) {
        return fail("the update signature names version {}, not {}", named, version);
      }
      return {};
    }
  }
  return fail("the update signature names no version");
}

}  // namespace corvane::updater::minisign
