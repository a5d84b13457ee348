#pragma once

#include <string_view>

// The page could be made to pass any text as a link, so only these few go to the desktop's handler.
// `web_site` is the origin of the maker's site; when it is empty no link to it passes.
namespace corvane::native {

bool check_online_link(std::string_view url, std::string_view web_site);
bool check_bug_report_link(std::string_view url, std::string_view web_site);
bool check_support_link(std::string_view url);

}  // namespace corvane::native
