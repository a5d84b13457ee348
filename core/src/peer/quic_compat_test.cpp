/*
 * Builds closes through the compat functions and reads back their kind, code and reason, so the
 * same expectations hold on either side of the ngtcp2 version switch.
 */
#include "peer/quic_compat.h"

#include <string>

#include <gtest/gtest.h>

namespace corvane::peer {
namespace {

// Whichever ngtcp2 the link is built with, a close keeps its kind, code and reason.
TEST(QuicClose, EachKindKeepsItsCodeAndOnlyTheApplicationsCountsAsItsOwn) {
  struct Case {
    std::string kind;
    QuicClose close;
    bool by_application;
    uint64_t code;
    std::string reason;
  };
  // Outlives the cases, since a close holds only a pointer to its reason.
  const std::string reason = "sharing stopped";
  // The TLS row expects the alert in the low byte: 0x100 | 120 is 376.
  const Case cases[] = {
      {"application", application_close(2, reason), true, 2, reason},
      {"application without a reason", application_close(0, ""), true, 0, ""},
      {"TLS alert", tls_alert_close(120), false, NGTCP2_CRYPTO_ERROR | 120, ""},
      {"library error", library_error_close(NGTCP2_ERR_PROTO), false, NGTCP2_PROTOCOL_VIOLATION,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(by_application(c.close), c.by_application);
    EXPECT_EQ(error_code(c.close), c.code);
    EXPECT_EQ(reason_of(c.close), c.reason);
  }
}

}  // namespace
}  // namespace corvane::peer
