/*
 * Checks that engineer codes survive a round trip and that damaged ones fail with the right error
 * text. The round trips start from a fixed secret and an address encoded by the link's own code,
 * because parsing refuses an address the link cannot read. The refusals bend one part of a code at
 * a time.
 */
#include "remote/wire/engineer_code.h"

#include <gtest/gtest.h>

#include "base/testing/results.h"
#include "base/text.h"
#include "peer/address.h"

namespace corvane::remote::wire {
namespace {

using testing::error_of;
using testing::must;

// The bytes are 0 to 15, all different, so a shifted or swapped byte changes the result.
Secret counting_secret() {
  Secret secret;
  for (size_t i = 0; i < secret.size(); ++i) {
    secret[i] = static_cast<uint8_t>(i);
  }
  return secret;
}

// A driver's address as the link writes it: its key, its relay and where it may be reached.
std::string driver_address() {
  peer::PeerAddress address;
  address.key.fill(0xab);
  address.relay = "relay.example:7000";
  address.reachable = {{0xc0a80002, 40000}, {0x7f000001, 40000}};
  return peer::encode_address(address);
}

// 16 bytes are 128 bits, which at five bits a character take 26 characters; padding would bring
// them to 32.
TEST(EngineerCode, WritesTheSecretAsLowerCaseBase32WithoutPadding) {
  EXPECT_EQ(encode_base32(counting_secret()), "aaaqeayeaudaocajbifqydiob4");
}

TEST(EngineerCode, ReadsBackAsTypedOrPasted) {
  const std::string address = driver_address();
  const std::string code = format_engineer_code(counting_secret(), address);
  ASSERT_TRUE(code.starts_with("gt7eng"));
  std::string spaced;
  for (size_t i = 0; i < code.size(); ++i) {
    spaced += code[i];
    // A separator follows every fifth character, by turns a three-byte Unicode space with a tab
    // and a line break. The first falls after "gt7en", so the prefix is split too.
    if (i % 5 == 4) {
      spaced += i % 10 == 9 ? "\r\n" : "\xe2\x80\x83\t";
    }
  }
  for (const std::string& typed : {code, to_upper(code), " " + spaced + "\n"}) {
    const EngineerCode parsed = must(parse_engineer_code(typed));
    EXPECT_EQ(parsed.secret, counting_secret()) << typed;
    EXPECT_EQ(parsed.address, address) << typed;
  }
}

TEST(EngineerCode, RefusesWhatEncodingCannotProduce) {
  // Version and secret make 17 bytes, one short of the minimum. The second case gets an 18th byte,
  // so it passes the length test and is stopped by its version.
  Bytes no_address = {1};
  no_address.insert(no_address.end(), 16, 7);
  Bytes second_version = no_address;
  second_version[0] = 2;
  second_version.push_back(9);
  const std::string valid = format_engineer_code(counting_secret(), driver_address());
  const std::string cut_address = driver_address().substr(0, driver_address().size() - 1);
  // The "1" that replaces a last character below is not in the base32 alphabet.
  const struct {
    std::string text;
    std::string_view error;
  } cases[] = {
      {"", not_a_code},
      {"https://example.org/gt7eng", not_a_code},
      {"gt7eng" + encode_base32(no_address), invalid_code},
      {"gt7eng" + encode_base32(second_version), invalid_code},
      {valid + "=", invalid_code},
      {valid + "a", invalid_code},
      {valid.substr(0, valid.size() - 1) + "1", invalid_code},
      // Base32 that decodes, around an address that the link cannot read.
      {format_engineer_code(counting_secret(), "a"), invalid_code},
      {format_engineer_code(counting_secret(), cut_address), invalid_code},
      {format_engineer_code(counting_secret(), driver_address() + "x"), invalid_code},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_EQ(error_of(parse_engineer_code(text)), error) << text;
  }
}

TEST(EngineerCode, DecodesSecretsInEitherCaseWithSpaceAtTheEnds) {
  const Secret secret = counting_secret();
  EXPECT_EQ(must(decode_code(" AAAQEAYEAUDAOCAJBIFQYDIOB4\t")),
            Bytes(secret.begin(), secret.end()));
  // Only the ends are trimmed here; `parse_engineer_code` is what removes inner white space.
  EXPECT_EQ(error_of(decode_code("aaaq eayeaudaocajbifqydiob4")), invalid_code);
}

}  // namespace
}  // namespace corvane::remote::wire
