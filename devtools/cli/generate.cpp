#include "base/file.h"
#include "bridge/page_methods.h"
#include "commands.h"
#include "games/page_registry.h"

// The page's copies of tables that the native side holds. Tests fail while a copy is stale.
namespace corvane::devtools {
namespace {

Status write_copy(const Arguments& arguments, std::string_view file, const std::string& text) {
  const Path path = arguments.option("--out").value_or(std::string(file));
  if (const Status written = write_file(path, text); !written) {
    return fail("cannot write {} (run this in the repository's root): {}", path.string(),
                written.error());
  }
  return {};
}

}  // namespace

Status gen_methods(const Arguments& arguments) {
  return write_copy(arguments, bridge::page_methods_file, bridge::page_methods());
}

Status gen_registry(const Arguments& arguments) {
  return write_copy(arguments, games::page_registry_file, TRY(games::page_registry()));
}

}  // namespace corvane::devtools
