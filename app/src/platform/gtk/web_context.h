#pragma once

#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "platform/gtk/glib.h"
#include "platform/gtk/gtk_platform.h"

namespace corvane::platform::gtk {

// What all windows share: the page's origin and its server, and web storage.
class WebContext {
 public:
  // `options` must outlive it.
  explicit WebContext(const GtkOptions& options);

  // A floating reference, for a container to take.
  WebKitWebView* create_view(WebKitUserContentManager* content);

  const std::string& page_url() const { return page_url_; }
  bool is_own_url(const char* url) const;

 private:
  void serve(WebKitURISchemeRequest* request) const;
  void allow_automation();

  const GtkOptions& options_;
  const std::string page_url_;
  // Only pages of this origin may call the shell or be navigated to.
  const std::string page_origin_;
  Ref<WebKitWebContext> context_;
  // Of the main window, which outlives all others.
  WebKitWebView* first_view_ = nullptr;
};

}  // namespace corvane::platform::gtk
