/*
 * Answers the page's requests for notifications, links and device permissions. Each table row ties
 * a method name to a small function that gets the platform and the call. Links go to the platform
 * only after the check for their kind has passed, and several permission methods give a fixed
 * answer without using the platform at all.
 */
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

// The title is tested after cleaning, so one made up of control characters alone counts as empty.
// An empty body is allowed.
Reply notify(platform::Platform& platform, const bridge::WindowCall& call) {
  const std::string title = param_text(call.params, "title", max_title_chars);
  if (title.empty()) {
    return fail("empty notification");
  }
  return bridge::reply(platform.notify(title, param_text(call.params, "body", max_body_chars)));
}

Reply granted_notices(platform::Platform&, const bridge::WindowCall&) {
  return bridge::reply(true);
}

// Succeeds without doing anything, so the page may call these methods without treating the desktop
// as a special case.
Reply nothing_to_do(platform::Platform&, const bridge::WindowCall&) {
  return bridge::null_reply();
}

Reply granted_device(platform::Platform&, const bridge::WindowCall&) {
  return Reply(json::object("granted", true));
}

Reply unsupported(platform::Platform&, const bridge::WindowCall&) {
  return Reply(fail("unsupported"));
}

// The check has already run when this is called, and `accepted` carries its verdict. The link is
// passed on exactly as the page gave it, and a refused one never reaches the platform.
Reply open_link_if(platform::Platform& platform, const std::string& url, bool accepted,
                   const char* refusal) {
  return accepted ? bridge::reply(platform.open_link(url)) : Reply(fail(refusal));
}

Reply open_online(platform::Platform& platform, const bridge::WindowCall& call) {
  const std::string url = bridge::string_param(call.params, "url");
  return open_link_if(platform, url, check_online_link(url, build::web_site), "invalid online URL");
}

// Unlike the other two link methods, this check does not depend on the configured web site.
Reply open_support(platform::Platform& platform, const bridge::WindowCall& call) {
  const std::string url = bridge::string_param(call.params, "url");
  return open_link_if(platform, url, check_support_link(url), "not a support link");
}

Reply open_bug_report(platform::Platform& platform, const bridge::WindowCall& call) {
  const std::string url = bridge::string_param(call.params, "url");
  return open_link_if(platform, url, check_bug_report_link(url, build::web_site),
                      "invalid bug report URL");
}

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::native;

// The order within a row is name, function, tier, behaviour while following and access for the
// overlay. These methods are denied to the overlay.
constexpr auto rows = std::to_array<bridge::HostMethod<platform::Platform>>({
    {"open_online", open_online, native, local, denied},
    {"open_support", open_support, native, local, denied},
    {"open_bug_report", open_bug_report, native, local, denied},
    {"notify", notify, native, local, denied},
    {"notify_permission", granted_notices, native, local, denied},
    {"keep_awake", nothing_to_do, native, local, denied},
    {"set_immersive", nothing_to_do, native, local, denied},
    {"ensure_local_network", granted_device, native, local, denied},
    {"ensure_microphone", granted_device, native, local, denied},
    {"open_mic_settings", unsupported, native, local, denied},
});

}  // namespace

// Control characters go before the cut, so they do not count towards the limit: with a limit of
// 80, a text of 85 characters, five of them control characters, keeps its other 80. A missing
// parameter is handled by string_param.
std::string param_text(const json::Value& params, std::string_view key, size_t max_chars) {
  return std::string(first_chars(without_controls(bridge::string_param(params, key)), max_chars));
}

constinit const bridge::MethodGroup desktop_methods = rows;

}  // namespace corvane::native
