/*
 * Sets up the WebKit context that the windows share and answers their requests for the built-in
 * page. The constructor settles the page's address and origin, then registers serve() for the
 * program's own scheme. create_view() makes each view inside that context, and serve() answers a
 * request with an asset from memory or a not-found error. is_own_url() compares origins, which
 * lets callers tell the interface from foreign pages.
 */
#include "platform/gtk/web_context.h"

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/origin.h"

namespace corvane::platform::gtk {
namespace {

constexpr const char* scheme = "corvane";
constexpr const char* embedded_page_url = "corvane://app/";

Ref<WebKitWebContext> create_context(const Path& folder) {
  const Ref<WebKitWebsiteDataManager> storage(
      webkit_website_data_manager_new("base-data-directory", (folder / "data").c_str(),
                                      "base-cache-directory", (folder / "cache").c_str(), nullptr));
  return Ref<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(storage.get()));
}

// The bytes move to the heap, where the GBytes owns them and the stream holds a reference to it.
// They are freed when the last reference goes, which may be long after serve() has returned.
Ref<GInputStream> stream_of(Bytes bytes) {
  auto* const owned = new Bytes(std::move(bytes));
  GBytes* const shared = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](void* data) { delete static_cast<Bytes*>(data); }, owned);
  Ref<GInputStream> stream(g_memory_input_stream_new_from_bytes(shared));
  g_bytes_unref(shared);
  return stream;
}

// Without a graphics card, WebKit's "acceleration" is Mesa's software rasteriser: it kept several
// cores busy for one live dashboard, held the page below the display's rate, gave it several times
// the script time per frame, and its compositor thread crashed in it. Drawing without it is cheaper
// in every way there.
bool accelerates() {
  return has_graphics_card("/dev/dri", std::getenv("LIBGL_ALWAYS_SOFTWARE") != nullptr);
}

}  // namespace

// Members are initialised in the order of their declaration, so `page_url_` must stay declared
// before `page_origin_`, which is computed from it.
WebContext::WebContext(const GtkOptions& options)
    : options_(options),
      page_url_(options.development_server.empty() ? embedded_page_url
                                                   : options.development_server),
      page_origin_(origin_of(page_url_)),
      context_(create_context(options.webview_dir)) {
  // Everything is served from memory, so a cache would only hold a second copy.
  webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // WebKit keeps the bare `this` for later requests, so this object must stay at its address while
  // pages can still load.
  webkit_web_context_register_uri_scheme(
      context_.get(), scheme,
      [](WebKitURISchemeRequest* request, void* self) {
        run_guarded("page server", [&] { static_cast<WebContext*>(self)->serve(request); });
      },
      this, nullptr);
  WebKitSecurityManager* const security = webkit_web_context_get_security_manager(context_.get());
  // Secure makes WebKit treat the scheme like https, which the microphone API asks for.
  // CORS-enabled lets pages make cross-origin requests to it.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  if (options.automation) {
    allow_automation();
  }
}

WebKitWebView* WebContext::create_view(WebKitUserContentManager* content) {
  // Without autoplay the page's audio stays suspended until a click, and the radio is silent.
  const Ref<WebKitWebsitePolicies> policies(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  const Ref<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_enable_media_stream(settings.get(), true);
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), true);
  // Developer tools come only with a development server; PageView also reads this setting to
  // decide whether to keep the browser's context menu.
  webkit_settings_set_enable_developer_extras(settings.get(), !options_.development_server.empty());
  if (!accelerates()) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  // The context, the content manager and the automation flag can be set only while the view is
  // constructed.
  auto* const view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager", content,
      "settings", settings.get(), "website-policies", policies.get(), "is-controlled-by-automation",
      static_cast<gboolean>(options_.automation), nullptr));
  if (!first_view_) {
    first_view_ = view;
  }
  return view;
}

bool WebContext::is_own_url(const char* url) const {
  // Without the test for an empty origin, a page address that has none would match any other URL
  // that has none.
  return url && !page_origin_.empty() && origin_of(url) == page_origin_;
}

void WebContext::serve(WebKitURISchemeRequest* request) const {
  auto asset = options_.assets.resolve_asset(webkit_uri_scheme_request_get_path(request));
  if (!asset) {
    Error error;
    g_set_error_literal(error.out(), G_IO_ERROR, G_IO_ERROR_NOT_FOUND, asset.error().c_str());
    // WebKit copies the error, and `error` frees its own at the end of the block.
    webkit_uri_scheme_request_finish_error(request, *error.out());
    return;
  }
  const std::string content_type(asset->content_type);
  SoupMessageHeaders* const headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  if (asset->is_html()) {
    soup_message_headers_append(headers, "Content-Security-Policy",
                                options_.content_security_policy.c_str());
  }
  // The size is read first, because the next statement moves the bytes away.
  const auto size = static_cast<gint64>(asset->bytes.size());
  const Ref<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream_of(std::move(asset->bytes)).get(), size));
  webkit_uri_scheme_response_set_status(response.get(), SOUP_STATUS_OK, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  // The response takes over `headers`, so they are not released here.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void WebContext::allow_automation() {
  webkit_web_context_set_automation_allowed(context_.get(), true);
  connect(context_.get(), "automation-started", [this](WebKitAutomationSession* session) {
    WebKitApplicationInfo* const info = webkit_application_info_new();
    webkit_application_info_set_name(info, "Corvane");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // A WebDriver session gets the window that already exists instead of a new one. The lambda
    // reads `first_view_` when the session asks, since no view exists yet when the constructor
    // runs.
    connect(session, "create-web-view", [this] { return first_view_; });
  });
}

}  // namespace corvane::platform::gtk
