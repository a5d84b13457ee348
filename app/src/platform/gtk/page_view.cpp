#include "platform/gtk/page_view.h"

#include "base/embedded.h"
#include "logging/log.h"

namespace corvane::platform::gtk {

CORVANE_EMBEDDED(shell_script)

namespace {

constexpr logging::Target logger("corvane_app_lib");

// The page's darkest background, which shows until the page has painted.
constexpr GdkRGBA background{5 / 255.0, 6 / 255.0, 8 / 255.0, 1};
constexpr GdkRGBA clear{0, 0, 0, 0};

std::optional<std::string> text_member(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) {
    return std::nullopt;
  }
  const Ref<JSCValue> member(jsc_value_object_get_property(object, name));
  if (!jsc_value_is_string(member.get())) {
    return std::nullopt;
  }
  return take_string(jsc_value_to_string(member.get()));
}

// A call of the page that waits for its answer. WebKit's objects belong to the main thread, so the
// answer is posted there; one that comes after the event loop has ended is simply never given.
std::function<void(Result<std::string>)> responder(Platform& platform, JSCValue* message,
                                                   WebKitScriptMessageReply* reply) {
  auto* const context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  webkit_script_message_reply_ref(reply);
  return [&platform, context, reply](Result<std::string> answer) {
    platform.post([context, reply, answer = std::move(answer)] {
      if (answer) {
        const Ref<JSCValue> text(jsc_value_new_string(context, answer->c_str()));
        webkit_script_message_reply_return_value(reply, text.get());
      } else {
        webkit_script_message_reply_return_error_message(reply, answer.error().c_str());
      }
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  };
}

// The event is an argument, never part of the script: it may come from a remote peer. WebKit
// only borrows the arguments and never sinks their floating reference, so without our own
// reference every event would stay in memory for good.
void deliver(WebKitWebView* view, const std::string& event) {
  GVariantDict dict;
  g_variant_dict_init(&dict, nullptr);
  g_variant_dict_insert(&dict, "event", "s", event.c_str());
  const std::unique_ptr<GVariant, decltype(&g_variant_unref)> arguments(
      g_variant_ref_sink(g_variant_dict_end(&dict)), g_variant_unref);
  webkit_web_view_call_async_javascript_function(view, "window.__CORVANE_SHELL__.deliver(event)",
                                                 -1, arguments.get(), nullptr, nullptr, nullptr,
                                                 nullptr, nullptr);
}

}  // namespace

PageView::PageView(Platform& platform, WebContext& context, const WindowOptions& options,
                   WindowEvents events)
    : platform_(platform),
      context_(context),
      label_(options.label),
      events_(std::move(events)),
      content_(webkit_user_content_manager_new()),
      view_(WEBKIT_WEB_VIEW(g_object_ref_sink(context.create_view(content_.get())))) {
  add_start_script(std::string(as_text(shell_script())));
  add_start_script(options.start_script);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), "corvane",
                                                                         nullptr);
  connect(content_.get(), "script-message-with-reply-received::corvane",
          [this, open = open_](JSCValue* message, WebKitScriptMessageReply* reply) -> gboolean {
            if (*open) {
              receive(message, reply);
            }
            return *open;
          });
  confine();

  // A window without a page could never confirm its save, and so never close.
  connect(view_.get(), "web-process-terminated", [this](WebKitWebProcessTerminationReason) {
    logger.error("the page of window {} crashed and is loaded again", label_);
    webkit_web_view_load_uri(view_.get(), context_.page_url().c_str());
  });
  connect(view_.get(), "close", [this] { events_.close_requested(label_); });

  webkit_web_view_set_background_color(view_.get(), options.overlay ? &clear : &background);
  webkit_web_view_load_uri(view_.get(), context_.page_url().c_str());
}

PageView::~PageView() {
  *open_ = false;
}

void PageView::add_start_script(const std::string& source) {
  WebKitUserScript* const script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
  webkit_user_script_unref(script);
}

void PageView::confine() {
  connect(view_.get(), "decide-policy",
          [this](WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) -> gboolean {
            if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
              return false;
            }
            WebKitNavigationAction* const action =
                webkit_navigation_policy_decision_get_navigation_action(
                    WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* const url =
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && context_.is_own_url(url)) {
              return false;
            }
            webkit_policy_decision_ignore(decision);
            return true;
          });

  // The voice assistant needs the microphone; nothing needs any other permission.
  connect(view_.get(), "permission-request", [](WebKitPermissionRequest* request) -> gboolean {
    const bool microphone = WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) &&
                            !webkit_user_media_permission_is_for_video_device(
                                WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request));
    (microphone ? webkit_permission_request_allow : webkit_permission_request_deny)(request);
    return true;
  });

  // A browser's menu of "Back" and "Reload" has no place here; cutting and pasting text has.
  connect(view_.get(), "context-menu",
          [this](WebKitContextMenu*, GdkEvent*, WebKitHitTestResult* target) -> gboolean {
            return !webkit_hit_test_result_context_is_editable(target) &&
                   !webkit_hit_test_result_context_is_selection(target) &&
                   !webkit_settings_get_enable_developer_extras(
                       webkit_web_view_get_settings(view_.get()));
          });
}

void PageView::receive(JSCValue* message, WebKitScriptMessageReply* reply) {
  events_.invoke({
      .window = label_,
      .from_own_page = context_.is_own_url(webkit_web_view_get_uri(view_.get())),
      .command = text_member(message, "command").value_or(""),
      .method = text_member(message, "method"),
      .params = text_member(message, "params"),
      .channel = event_channel(),
      .respond = responder(platform_, message, reply),
  });
}

EventChannel PageView::event_channel() {
  return [&platform = platform_, view = view_.get(), open = open_](std::string_view event) {
    if (!*open) {
      return false;
    }
    platform.post([view, open, event = std::string(event)] {
      if (*open) {
        deliver(view, event);
      }
    });
    return true;
  };
}

}  // namespace corvane::platform::gtk
