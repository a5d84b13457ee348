#include "application/page_declarations.h"

#include "base/json/typescript.h"
#include "games/context.h"
#include "games/game_id.h"
#include "native/window_methods.h"
#include "storage/history.h"
#include "storage/sessions.h"

namespace corvane::application {

namespace {

constexpr std::string_view heading =
    "// Written by `corvane-devtools gen-registry` from the native side's tables and records; a\n"
    "// native test fails while this copy is stale.\n\n";

void declare_sessions(json::TypeScript& page) {
  page.enumeration<games::GameId>("GameId");
  page.enumeration<games::FuelUnit>("FuelUnit");
  page.enumeration<games::SessionType>("SessionType");
  page.whole<games::SessionContext>();
  page.whole<storage::StoredSession>({{"status", R"("open" | "closed" | "interrupted")"}});
  page.whole<storage::SessionCatalogEntry>();
  page.whole<storage::SessionPage>();
  page.sparse<storage::SessionFilters>({{"origin", R"("all" | "own" | "imported")"}});
  page.whole<storage::SessionQuery>({{"sort", R"("newest" | "oldest")"}});
}

}  // namespace

Result<std::string> page_declarations() {
  json::TypeScript page;
  page.constant("PANE_PAGES", native::pane_pages);
  declare_sessions(page);
  return std::string(heading) + TRY(page.text());
}

}  // namespace corvane::application
