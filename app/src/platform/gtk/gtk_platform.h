#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "base/bytes.h"
#include "platform/platform.h"

namespace corvane::platform {

struct GtkOptions {
  // Served to the windows under the program's own scheme; must outlive the platform.
  const assets::AssetTable& assets;
  std::string content_security_policy;
  // When set, the page comes from this address instead.
  std::string development_server;
  // Holds the page's web storage and cache.
  Path webview_dir;
  // PNG files, one for each size.
  std::vector<ByteView> icons;
  // Lets WebKitWebDriver steer the windows. For tests only.
  bool automation = false;
};

// The desktop through GTK 3 and WebKitGTK. Fails when there is no display.
Result<std::unique_ptr<Platform>> create_gtk_platform(GtkOptions options);

}  // namespace corvane::platform
