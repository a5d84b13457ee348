#include "native/desktop_methods.h"

#include "base/build_settings.h"
#include "base/text.h"
#include "bridge/params.h"
#include "native/links.h"

namespace corvane::native {
namespace {

using bridge::Reply;

constexpr size_t max_title_chars = 80;
constexpr size_t max_body_chars = 240;

Reply notify(platform::Platform& platform, const json::Value& params) {
  const std::string title = param_text(params, "title", max_title_chars);
  if (title.empty()) {
    return fail("empty notification");
  }
  return bridge::reply(platform.notify(title, param_text(params, "body", max_body_chars)));
}

bridge::MethodOutcome open_link(platform::Platform& platform, std::string_view method,
                                const std::string& url) {
  const auto open_if = [&](bool accepted, const char* refusal) {
    return accepted ? bridge::reply(platform.open_link(url)) : Reply(fail(refusal));
  };
  if (method == "open_online") {
    return open_if(check_online_link(url, build::web_site), "invalid online URL");
  }
  if (method == "open_support") {
    return open_if(check_support_link(url), "not a support link");
  }
  if (method == "open_bug_report") {
    return open_if(check_bug_report_link(url, build::web_site), "invalid bug report URL");
  }
  return bridge::pass;
}

}  // namespace

std::string param_text(const json::Value& params, std::string_view key, size_t max_chars) {
  return std::string(first_chars(without_controls(bridge::string_param(params, key)), max_chars));
}

bridge::MethodOutcome handle_desktop_request(platform::Platform& platform, std::string_view method,
                                             const json::Value& params) {
  if (method == "notify") {
    return notify(platform, params);
  }
  if (method == "notify_permission") {
    return bridge::reply(true);
  }
  if (method == "keep_awake" || method == "set_immersive") {
    return bridge::null_reply();
  }
  if (method == "ensure_local_network" || method == "ensure_microphone") {
    return Reply(json::object("granted", true));
  }
  if (method == "open_mic_settings") {
    return Reply(fail("unsupported"));
  }
  return open_link(platform, method, bridge::string_param(params, "url"));
}

}  // namespace corvane::native
