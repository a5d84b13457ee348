#include "updater/minisign.h"

#include <gmock/gmock.h>

#include "base/encoding.h"
#include "base/testing/results.h"
#include "base/text.h"
#include "updater/testing/test_signer.h"

namespace corvane::updater::minisign {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using testing::TestSigner;

constexpr std::string_view content = "#!/bin/sh\necho 0.8.0\n";

Status check(std::string_view signed_content, const std::string& signature,
             const std::string& key) {
  const PublicKey public_key = TRY(read_public_key(key));
  const Signature parsed = TRY(read_signature(signature));
  return verify(as_bytes(signed_content), parsed, public_key);
}

TEST(Minisign, VerifiesBothKindsOfSignatureInEveryFormOfTheKey) {
  const TestSigner signer;
  const std::string file = std::string(as_text(must(from_base64(signer.public_key()))));
  const std::string key_line(split_lines(file)[1]);
  for (const bool prehashed : {true, false}) {
    const std::string signature =
        signer.sign_with_comment(as_bytes(content), "version:0.8.0", prehashed);
    for (const std::string& key : {signer.public_key(), file, key_line}) {
      EXPECT_TRUE(check(content, signature, key)) << key;
    }
    EXPECT_TRUE(check(content, to_base64(as_bytes(signature)), signer.public_key()));
    EXPECT_EQ(must(read_signature(signature)).prehashed, prehashed);
  }
}

TEST(Minisign, RefusesWhatTheKeyDoesNotVouchFor) {
  const TestSigner signer;
  const TestSigner stranger;
  const std::string signature = signer.sign(as_bytes(content), "0.8.0");
  std::string flipped(content);
  flipped[3] ^= 1;
  std::string other_comment = signature;
  other_comment.replace(other_comment.find("version:0.8.0"), 13, "version:0.9.0");
  const std::string legacy_signature =
      signer.sign_with_comment(as_bytes(content), "version:0.8.0", false);

  struct Case {
    std::string what;
    std::string content;
    std::string signature;
    std::string key;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"flipped byte", flipped, signature, signer.public_key(),
       "the update signature does not verify"},
      {"shorter", std::string(content.substr(1)), signature, signer.public_key(),
       "the update signature does not verify"},
      {"legacy, flipped", flipped, legacy_signature, signer.public_key(),
       "the update signature does not verify"},
      {"other key", std::string(content), signature, stranger.public_key(),
       "the update was signed with another key"},
      {"changed comment", std::string(content), other_comment, signer.public_key(),
       "the update signature's trusted comment does not verify"},
      {"three lines", std::string(content),
       signature.substr(0, signature.rfind('\n', signature.size() - 2)), signer.public_key(),
       "the update signature could not be decoded"},
      {"empty", std::string(content), "", signer.public_key(),
       "the update signature could not be decoded"},
      {"bad key", std::string(content), signature, "RWQ",
       "the update public key could not be decoded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(error_of(check(c.content, c.signature, c.key)), c.error);
  }
}

TEST(Minisign, TheTrustedCommentMustNameTheVersion) {
  EXPECT_TRUE(check_signed_version("timestamp:1\tfile:x\tversion:0.8.0", "0.8.0"));
  EXPECT_EQ(error_of(check_signed_version("version:0.8.0-beta.1", "0.8.0")),
            "the update signature names version 0.8.0-beta.1, not 0.8.0");
  EXPECT_EQ(
      error_of(check_signed_version("timestamp:1 file:Corvane_0.8.0_amd64.AppImage", "0.8.0")),
      "the update signature names no version");
}

}  // namespace
}  // namespace corvane::updater::minisign
