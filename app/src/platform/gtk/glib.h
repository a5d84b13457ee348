#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glib-object.h>

#include "base/result.h"
#include "base/thread.h"

// Ownership, errors and signals of GLib in C++ terms.
namespace corvane::platform::gtk {

struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};

// One reference to a GObject.
template <typename T>
using Ref = std::unique_ptr<T, Unref>;

// Takes over a string that GLib allocated; null gives the empty text.
inline std::string take_string(char* owned) {
  const std::unique_ptr<char, decltype(&g_free)> guard(owned, g_free);
  return owned ? owned : "";
}

// Pass out() to a function that may fail, then return status().
class Error {
 public:
  Error() = default;
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  ~Error() { g_clear_error(&error_); }

  GError** out() { return &error_; }
  Status status() const { return error_ ? Status(fail(error_->message)) : Status(); }

 private:
  GError* error_ = nullptr;
};

namespace detail {

template <typename Return, typename... Args>
void connect(void* instance, const char* signal, std::function<Return(Args...)> handler) {
  using Handler = std::function<Return(Args...)>;
  const auto call = +[](void* /*instance*/, Args... args, void* data) -> Return {
    const Handler& target = *static_cast<Handler*>(data);
    if constexpr (std::is_void_v<Return>) {
      run_guarded("signal handler", [&] { target(args...); });
    } else {
      Return result{};
      run_guarded("signal handler", [&] { result = target(args...); });
      return result;
    }
  };
  const auto release = +[](void* data, GClosure*) { delete static_cast<Handler*>(data); };
  g_signal_connect_data(instance, signal, G_CALLBACK(call), new Handler(std::move(handler)),
                        release, {});
}

}  // namespace detail

// Connects a lambda that takes the signal's arguments after the instance. No exception crosses
// into C.
template <typename Handler>
void connect(void* instance, const char* signal, Handler handler) {
  detail::connect(instance, signal, std::function(std::move(handler)));
}

}  // namespace corvane::platform::gtk
