#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace corvane::updater::testing {

// A minisign key pair made for one test: nothing signed by it is trusted anywhere else.
class TestSigner {
 public:
  TestSigner();

  // As the build settings hold it: the base64 text of the two-line public-key file.
  std::string public_key() const;

  // The signature file of `content` with a trusted comment that names `version`.
  std::string sign(ByteView content, std::string_view version) const;
  std::string sign_with_comment(ByteView content, std::string_view trusted_comment,
                                bool prehashed = true) const;

 private:
  std::array<uint8_t, 8> key_id_{};
  std::array<uint8_t, 32> public_key_{};
  std::array<uint8_t, 64> secret_key_{};
};

}  // namespace corvane::updater::testing
