#include <csignal>
#include <cstdio>

#include "appdata/layout.h"
#include "application/application.h"
#include "assets/security_policy.h"
#include "base/build_settings.h"
#include "base/embedded.h"
#include "platform/gtk/gtk_platform.h"

namespace corvane {

CORVANE_EMBEDDED(icon_32)
CORVANE_EMBEDDED(icon_128)

namespace {

Status run(bool automation) {
  const Path data_dir = appdata::default_data_dir();
  const assets::AssetTable& page = assets::embedded_page();
  const auto policy = build::development_server.empty() ? assets::PolicyKind::production
                                                        : assets::PolicyKind::development;
  const auto platform = TRY(platform::create_gtk_platform({
      .assets = page,
      .content_security_policy = assets::content_security_policy(page, policy),
      .development_server = std::string(build::development_server),
      .webview_dir = data_dir / "webview",
      .icons = {icon_32(), icon_128()},
      .automation = automation,
  }));
  const application::Application application(*platform, page, {.data_dir = data_dir});
  platform->run();
  return {};
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  corvane::Status status;
  try {
    status = corvane::run(argc > 1 && std::string_view(argv[1]) == "--automation");
  } catch (const std::exception& error) {
    status = corvane::fail(error.what());
  }
  if (!status) {
    fmt::print(stderr, "error while building Corvane: {}\n", status.error());
  }
  return status ? 0 : 1;
}
