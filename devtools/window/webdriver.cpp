/*
 * Speaks the WebDriver protocol to a driver on 127.0.0.1. Requests go through call, which blocks
 * until the reply is in and turns transport, parse and protocol errors alike into a failure. start
 * opens a session and hands its HTTP session and URL to a WebDriver, whose run methods post below
 * that URL and whose destructor deletes it.
 */
#include "webdriver.h"

#include <memory>

#include <libsoup/soup.h>

namespace corvane::window_bench {
namespace {

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};

template <typename T>
using Owned = std::unique_ptr<T, GObjectUnref>;

// The reply's `value`; a WebDriver error becomes a failure with its message.
Result<json::Value> call(SoupSession* http, const char* method, const std::string& url,
                         const std::string& body) {
  const Owned<SoupMessage> message(soup_message_new(method, url.c_str()));
  if (!message) {
    return fail("not an address: {}", url);
  }
  if (!body.empty()) {
    // The message keeps its own reference to the bytes, so ours is dropped at once.
    GBytes* const request = g_bytes_new(body.data(), body.size());
    soup_message_set_request_body_from_bytes(message.get(), "application/json", request);
    g_bytes_unref(request);
  }
  GError* error = nullptr;
  GBytes* const reply = soup_session_send_and_read(http, message.get(), nullptr, &error);
  if (!reply) {
    std::string text = error->message;
    g_error_free(error);
    return fail("{} {}: {}", method, url, text);
  }
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(reply, &size));
  // The view points into the reply's memory, so parsing comes before the unref; TRY comes after
  // it, so that a parse failure does not leak the reply.
  const Result<json::Value> parsed = json::parse(std::string_view(data, size));
  g_bytes_unref(reply);
  const json::Value value = TRY(parsed)["value"];
  // Checked after parsing, since an error's message sits in the same value member of the body.
  if (soup_message_get_status(message.get()) != SOUP_STATUS_OK) {
    const std::string* const text = value["message"].as_string();
    return fail("{} {}: {}", method, url, text ? *text : "failed");
  }
  return value;
}

}  // namespace

bool driver_ready(int port) {
  const Owned<SoupSession> http(soup_session_new());
  return call(http.get(), "GET", fmt::format("http://127.0.0.1:{}/status", port), "").has_value();
}

Result<WebDriver> WebDriver::start(int port, const std::string& browser_name,
                                   const std::string& program,
                                   const std::vector<std::string>& arguments) {
  SoupSession* const http = soup_session_new_with_options("timeout", 60, nullptr);
  const std::string base = fmt::format("http://127.0.0.1:{}/session", port);
  const auto options = json::object("binary", program, "args", arguments);
  const auto wanted =
      json::object("browserName", browser_name, "webkitgtk:browserOptions", options);
  const auto body = json::object("capabilities", json::object("alwaysMatch", wanted));
  const Result<json::Value> session = call(http, "POST", base, body.text);
  const std::string* const id = session ? (*session)["sessionId"].as_string() : nullptr;
  // Null both when the call failed and when the reply has no sessionId. No WebDriver owns http
  // yet, so it is released by hand.
  if (!id) {
    g_object_unref(http);
    return fail("the session did not start: {}", session ? "no id" : session.error());
  }
  return WebDriver(http, base + "/" + *id);
}

WebDriver::WebDriver(SoupSession* http, std::string base) : http_(http), base_(std::move(base)) {}

// Leaves other with a null http_, so that its destructor does not end the session that moved.
WebDriver::WebDriver(WebDriver&& other) noexcept
    : http_(std::exchange(other.http_, nullptr)), base_(std::move(other.base_)) {}

WebDriver::~WebDriver() {
  // The DELETE needs http_, so it goes before the unref; its result is dropped.
  if (http_) {
    (void)call(http_, "DELETE", base_, "");
    g_object_unref(http_);
  }
}

Result<json::Value> WebDriver::run(std::string_view body) {
  const auto script = json::object("script", body, "args", std::vector<int>{});
  return call(http_, "POST", base_ + "/execute/sync", script.text);
}

Result<json::Value> WebDriver::run_async(std::string_view body) {
  const auto script = json::object("script", body, "args", std::vector<int>{});
  return call(http_, "POST", base_ + "/execute/async", script.text);
}

}  // namespace corvane::window_bench
