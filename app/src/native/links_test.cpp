/*
 * Holds the link checks to lists of accepted and refused links, given a made-up site. The refused
 * ones are mostly near misses, each differing from an accepted link in one respect.
 */
#include "native/links.h"

#include <gtest/gtest.h>

namespace corvane::native {
namespace {

constexpr std::string_view site = "https://corvane.test";

TEST(Links, OnlyTheAccountPagesOfTheSitePass) {
  // The second link shows that scheme and host ignore case, that port 443 may be written out, and
  // that query and fragment do not matter.
  for (const char* url :
       {"https://corvane.test/en/login", "HTTPS://Corvane.TEST:443/pt/painel?a#b"}) {
    EXPECT_TRUE(check_online_link(url, site)) << url;
    EXPECT_FALSE(check_online_link(url, "")) << url;
  }
  // Among these are another scheme, another port, a user name before the host, a longer host that
  // begins with the site's, a trailing slash, and a page that belongs to the other check.
  for (const char* url : {
           "",
           "https:///en/login",
           "http://corvane.test/en/login",
           "https://corvane.test:8443/en/login",
           "https://me@corvane.test/en/login",
           "https://corvane.test.evil.test/en/login",
           "https://corvane.test\\@evil.test/en/login",
           "https://evil.test?corvane.test/en/login",
           "https://corvane.test/en/login/",
           "https://corvane.test/en/report-bug",
       }) {
    EXPECT_FALSE(check_online_link(url, site)) << url;
  }
}

TEST(Links, SupportAndBugReports) {
  EXPECT_TRUE(check_support_link("https://chat.whatsapp.com:8443/any"));
  EXPECT_FALSE(check_support_link("https://web.whatsapp.com/"));
  // Here "wa.me:1" is only the user part; the real host comes after the "@".
  EXPECT_FALSE(check_support_link("https://wa.me:1@evil.test/"));

  std::string report = "https://corvane.test/pt/reportar-bug?text=";
  // Padded to exactly 8,192 bytes, the longest report that passes. One more byte must fail.
  report.resize(8192, 'a');
  EXPECT_TRUE(check_bug_report_link(report, site));
  EXPECT_FALSE(check_bug_report_link(report + "a", site));
  for (const char* url :
       {"https://corvane.test/report-bug", "https://corvane.test/en/report-bug"}) {
    EXPECT_TRUE(check_bug_report_link(url, site)) << url;
  }
  for (const char* url : {"https://corvane.test/report-bug/", "https://corvane.test/en/login",
                          "https://corvane.test/Report-bug"}) {
    EXPECT_FALSE(check_bug_report_link(url, site)) << url;
  }
}

}  // namespace
}  // namespace corvane::native
