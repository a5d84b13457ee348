/*
 * Writes two generated files for the page, the registry and then the declarations, each to its
 * option's path or to a default relative to the working directory. A failure stops the command
 * where it occurs, so the registry may already be new while the declarations are still old.
 */
#include "application/page_declarations.h"
#include "base/file.h"
#include "commands.h"
#include "games/page_registry.h"

namespace corvane::devtools {
namespace {

Status write_page_file(const Path& path, const std::string& text) {
  if (const Status written = write_file(path, text); !written) {
    return fail("cannot write {} (run this in the repository's root): {}", path.string(),
                written.error());
  }
  return {};
}

}  // namespace

Status gen_registry(const Arguments& arguments) {
  const Path registry = arguments.option("--out").value_or(std::string(games::page_registry_file));
  TRY(write_page_file(registry, TRY(games::page_registry())));
  const Path declarations =
      arguments.option("--declarations").value_or(std::string(application::page_declarations_file));
  return write_page_file(declarations, TRY(application::page_declarations()));
}

}  // namespace corvane::devtools
