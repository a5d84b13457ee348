#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/gtk/web_context.h"

namespace corvane::platform::gtk {

// The webview of one window: it shows the interface, keeps it from going anywhere else, and
// carries commands and events between the page and the shell.
class PageView {
 public:
  PageView(Platform& platform, WebContext& context, const WindowOptions& options,
           WindowEvents events);
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;
  ~PageView();

  GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }

 private:
  void add_start_script(const std::string& source);
  void confine();
  void receive(JSCValue* message, WebKitScriptMessageReply* reply);
  EventChannel event_channel();

  Platform& platform_;
  WebContext& context_;
  const std::string label_;
  const WindowEvents events_;
  const Ref<WebKitUserContentManager> content_;
  const Ref<WebKitWebView> view_;
  // Shared with the event channels, which may outlive the window.
  const std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace corvane::platform::gtk
