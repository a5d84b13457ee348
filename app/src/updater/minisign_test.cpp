/*
 * Checks the signature code from two sides: with signatures from TestSigner, which need no outside
 * program, and with files made by the real minisign tool where it is installed. The first tests
 * call the parsing and verifying functions directly, while the last goes through check_package, as
 * an installation does. Refusals are compared by their full error text, so a test also shows which
 * step refused.
 */
#include "updater/minisign.h"

#include <cstdlib>

#include <gmock/gmock.h>

#include "base/encoding.h"
#include "base/file.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/text.h"
#include "updater/testing/test_signer.h"
#include "updater/update_server.h"

namespace corvane::updater::minisign {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using testing::TestSigner;

constexpr std::string_view content = "#!/bin/sh\necho 0.8.0\n";

// Runs the whole chain in the order key, signature, content, so a bad key is reported before the
// signature is even read.
Status check(std::string_view signed_content, const std::string& signature,
             const std::string& key) {
  const PublicKey public_key = TRY(read_public_key(key));
  const Signature parsed = TRY(read_signature(signature));
  return verify(as_bytes(signed_content), parsed, public_key);
}

TEST(Minisign, VerifiesBothKindsOfSignatureInEveryFormOfTheKey) {
  const TestSigner signer;
  // The signer hands out its key as the base64 text of the whole file. Decoding it gives the
  // second form, and the file's second line gives the third.
  const std::string file = std::string(as_text(must(from_base64(signer.public_key()))));
  const std::string key_line(split_lines(file)[1]);
  for (const bool prehashed : {true, false}) {
    const std::string signature =
        signer.sign_with_comment(as_bytes(content), "version:0.8.0", prehashed);
    for (const std::string& key : {signer.public_key(), file, key_line}) {
      EXPECT_TRUE(check(content, signature, key)) << key;
    }
    // The signature file may be wrapped in base64 as well.
    EXPECT_TRUE(check(content, to_base64(as_bytes(signature)), signer.public_key()));
    EXPECT_EQ(must(read_signature(signature)).prehashed, prehashed);
  }
}

TEST(Minisign, RefusesWhatTheKeyDoesNotVouchFor) {
  const TestSigner signer;
  const TestSigner stranger;
  const std::string signature = signer.sign(as_bytes(content), "0.8.0");
  std::string flipped(content);
  // Turns the "b" of "/bin" into "c": one bit changes and the length stays the same.
  flipped[3] ^= 1;
  std::string other_comment = signature;
  // Both texts are 13 characters long, so only the comment differs and the file keeps its four
  // lines. The comment's signature must catch it, since the content and its own signature still
  // match.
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
  // The cases fail at different steps: reading the key, reading the signature, comparing key ids,
  // checking the comment, and checking the content. For "three lines", the search starts before
  // the final line break, so the cut removes the whole last line.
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
  // Tabs separate fields as well as spaces, and the version need not come first.
  EXPECT_TRUE(check_signed_version("timestamp:1\tfile:x\tversion:0.8.0", "0.8.0"));
  EXPECT_EQ(error_of(check_signed_version("version:0.8.0-beta.1", "0.8.0")),
            "the update signature names version 0.8.0-beta.1, not 0.8.0");
  // A version inside a file name does not count; a field must begin with "version:".
  EXPECT_EQ(
      error_of(check_signed_version("timestamp:1 file:Corvane_0.8.0_amd64.AppImage", "0.8.0")),
      "the update signature names no version");
}

// Releases are signed with the minisign tool itself, so its files must read and hold exactly as
// ours do: a key pair made without a password, a package signed with the version in the trusted
// comment, in the tool's default (prehashed) and legacy forms.
TEST(Minisign, SignaturesMadeByTheMinisignToolHold) {
  // Without the tool the test is skipped, not failed, so the suite still runs on machines that
  // lack it.
  if (std::system("command -v minisign >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "the minisign tool is not installed";
  }
  const corvane::testing::TempFolder folder;
  // Runs inside the temporary folder, so the bare file names below stay there. With standard input
  // from /dev/null the tool cannot wait for an answer, and the exit status is all that is
  // reported.
  const auto run = [&](const std::string& arguments) {
    const std::string command = fmt::format("cd '{}' && minisign {} </dev/null >/dev/null 2>&1",
                                            folder.path().string(), arguments);
    return std::system(command.c_str());
  };
  ASSERT_EQ(run("-G -W -p release.pub -s release.key"), 0);
  // Split in two because a hex escape takes every hex digit that follows: in one literal, the "E"
  // of "ELF" would become part of "\x7f".
  const std::string package =
      "\x7f"
      "ELF pretend program 0.8.0\n";
  must(write_file(folder / "Corvane_0.8.0_amd64.AppImage", package));
  const std::string key = must(read_file(folder / "release.pub"));
  UpdaterSettings settings{.version = "0.7.0", .public_key = to_base64(as_bytes(key))};

  // No option gives the tool's default prehashed form, and -l the legacy one. Each round writes
  // "sig" and then reads it back.
  for (const std::string_view form : {"", "-l"}) {
    SCOPED_TRACE(form.empty() ? "prehashed" : "legacy");
    ASSERT_EQ(run(fmt::format("-S {} -s release.key -m Corvane_0.8.0_amd64.AppImage -x sig "
                              "-t 'file:Corvane_0.8.0_amd64.AppImage version:0.8.0'",
                              form)),
              0);
    const std::string signature = must(read_file(folder / "sig"));
    EXPECT_EQ(must(read_signature(signature)).prehashed, form.empty());
    const Offer offer{.version = "0.8.0", .signature = signature};

    EXPECT_TRUE(check_package(settings, offer, package));
    // The same key again, now as the plain text of the file instead of base64.
    settings.public_key = key;
    EXPECT_TRUE(check_package(settings, offer, package));

    std::string flipped = package;
    // Turns the "p" of "pretend" into "q".
    flipped[5] ^= 0x01;
    EXPECT_EQ(check_package(settings, offer, flipped).error().message,
              "the update signature does not verify");
    // Package and signature are both genuine here; only the offer claims another version. This
    // keeps an old signed release from being passed off as a newer one.
    const Offer other_version{.version = "0.9.0", .signature = signature};
    EXPECT_EQ(check_package(settings, other_version, package).error().message,
              "the update signature names version 0.8.0, not 0.9.0");
  }

  // A comment without the version is refused although the tool signed it.
  ASSERT_EQ(run("-S -s release.key -m Corvane_0.8.0_amd64.AppImage -x bare -t 'file:x'"), 0);
  // Both signatures hold, so the refusal can only come from the version check.
  const Offer bare{.version = "0.8.0", .signature = must(read_file(folder / "bare"))};
  EXPECT_EQ(check_package(settings, bare, package).error().message,
            "the update signature names no version");
}

}  // namespace
}  // namespace corvane::updater::minisign
