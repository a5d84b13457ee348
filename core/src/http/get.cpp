/*
 * Downloads one URL with libcurl, blocking the caller, and hands on the head once and then the
 * body piece by piece. A Transfer on the stack of get() links libcurl's callbacks to the caller's
 * and keeps the status they return, since libcurl itself learns only that a write failed. An
 * answer with an error status reaches neither callback and becomes a failure.
 */
#include "http/get.h"

#include <array>

#include <curl/curl.h>

#include "base/build_settings.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "base/thread.h"

namespace corvane::http {
namespace {

constexpr long max_redirects = 10;
constexpr long max_silence_s = 30;
constexpr long buffer_bytes = 256L * 1024;
constexpr int first_error_status = 400;

// Value must be the exact type libcurl stores for `what`, as it writes through an untyped pointer.
// If the query fails, the result stays zero or null.
template <typename Value>
Value info(CURL* curl, CURLINFO what) {
  Value value{};
  curl_easy_getinfo(curl, what, &value);
  return value;
}

// What libcurl's callbacks share with get().
struct Transfer {
  CURL* curl;
  const Request& request;
  const std::function<Status(const Head&)>& on_head;
  const std::function<Status(ByteView)>& on_body;
  bool head_seen = false;
  Status delivered;

  Status deliver_head() {
    // Marked as seen before on_head runs, so the head is announced at most once, even if on_head
    // fails.
    if (std::exchange(head_seen, true)) {
      return {};
    }
    Head head{.status = static_cast<int>(info<long>(curl, CURLINFO_RESPONSE_CODE))};
    if (head.status >= first_error_status) {
      const bool redirected = info<long>(curl, CURLINFO_REDIRECT_COUNT) > 0;
      return fail("{}: status code {}{}", info<const char*>(curl, CURLINFO_EFFECTIVE_URL),
                  head.status, redirected ? fmt::format(" (redirected from {})", request.url) : "");
    }
    // libcurl gives −1 for an unknown length, while 0 is a real one.
    if (const auto length = info<curl_off_t>(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        length >= 0) {
      head.content_length = length;
    }
    return on_head(head);
  }

  Status deliver_body(ByteView piece) {
    TRY(deliver_head());
    return on_body(piece);
  }
};

size_t on_write(const char* data, size_t /*always_one*/, size_t size, Transfer* transfer) {
  // No exception may pass through libcurl.
  transfer->delivered = fail("the download failed unexpectedly");
  // If deliver_body() throws, the assignment never happens and the failure set above stands.
  run_guarded("http", [&] {
    transfer->delivered = transfer->deliver_body(as_bytes(std::string_view(data, size)));
  });
  // Returning 0 for a failure would pass for success on an empty piece.
  return transfer->delivered ? size : CURL_WRITEFUNC_ERROR;
}

int on_progress(const Transfer* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return transfer->request.stop.stop_requested() ? 1 : 0;
}

void set_options(CURL* curl, const Request& request) {
  // The protocol list also binds redirects: an address that starts with https cannot lead to plain
  // http.
  const bool secure = to_ascii_lower(request.url).starts_with("https:");
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, max_redirects);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, fmt::format("Corvane/{}", build::version).c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, buffer_bytes);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, max_silence_s);
  // Under one byte a second for 30 s ends the transfer, so a slow download may go on while a
  // stalled one may not.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, max_silence_s);
  // 0 sets no limit on the whole transfer.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeout.value_or(Milliseconds(0)).count());
}

}  // namespace

Status get(const Request& request, const std::function<Status(const Head&)>& on_head,
           const std::function<Status(ByteView)>& on_body) {
  curl_slist* headers = nullptr;
  // libcurl does not copy this list. Declared before the handle's cleanup, this runs after it.
  const ScopeExit free_headers([&] { curl_slist_free_all(headers); });
  for (const std::string& header : request.headers) {
    headers = curl_slist_append(headers, header.c_str());
  }
  std::array<char, CURL_ERROR_SIZE> detail{};

  // Runs once per process, and a failure is remembered for later calls.
  static const CURLcode library = curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* const curl = library == CURLE_OK ? curl_easy_init() : nullptr;
  if (!curl) {
    return fail("the HTTP client could not start");
  }
  Transfer transfer{curl, request, on_head, on_body};
  const ScopeExit close([&] { curl_easy_cleanup(curl); });
  set_options(curl, request);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail.data());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Progress calls are off by default, and without them a stop request would go unnoticed.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  const CURLcode code = curl_easy_perform(curl);
  // Comes before libcurl's code, which would only report a write error in place of the callback's
  // own message.
  TRY(transfer.delivered);
  if (code == CURLE_PARTIAL_FILE) {
    return fail(std::string(incomplete_download));
  }
  if (code != CURLE_OK) {
    // The buffer starts zeroed and libcurl may leave it empty, so the general text for the code
    // stands in.
    return fail(detail.front() != '\0' ? detail.data() : curl_easy_strerror(code));
  }
  // An answer without a body has not been announced yet.
  return transfer.deliver_head();
}

}  // namespace corvane::http
