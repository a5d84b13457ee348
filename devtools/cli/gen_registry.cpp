#include "base/file.h"
#include "commands.h"
#include "games/page_registry.h"

namespace corvane::devtools {

Status gen_registry(const Arguments& arguments) {
  const Path path = arguments.option("--out").value_or(std::string(games::page_registry_file));
  if (const Status written = write_file(path, TRY(games::page_registry())); !written) {
    return fail("cannot write {} (run this in the repository's root): {}", path.string(),
                written.error());
  }
  return {};
}

}  // namespace corvane::devtools
