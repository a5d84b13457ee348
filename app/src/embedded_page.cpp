/*
 * Builds the asset table from the embedded page once, at first use.
 */
#include "assets/asset_table.h"
#include "base/embedded.h"

namespace corvane::assets {

CORVANE_EMBEDDED(page_blob)

const AssetTable& embedded_page() {
  static const AssetTable table(page_blob());
  return table;
}

}  // namespace corvane::assets
