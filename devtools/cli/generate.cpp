#include "application/methods.h"
#include "application/page_declarations.h"
#include "base/file.h"
#include "bridge/page_methods.h"
#include "commands.h"
#include "games/page_registry.h"

// The page's copies of tables that the native side holds. Tests fail while a copy is stale.
namespace corvane::devtools {
namespace {

// Where `option` names, or else the copy's own place in the repository.
Path target(const Arguments& arguments, const char* option, std::string_view file) {
  return arguments.option(option).value_or(std::string(file));
}

Status write_copy(const Path& path, const std::string& text) {
  if (const Status written = write_file(path, text); !written) {
    return fail("cannot write {} (run this in the repository's root): {}", path.string(),
                written.error());
  }
  return {};
}

}  // namespace

Status gen_methods(const Arguments& arguments) {
  return write_copy(target(arguments, "--out", bridge::page_methods_file),
                    bridge::page_methods(application::program_methods()));
}

Status gen_registry(const Arguments& arguments) {
  TRY(write_copy(target(arguments, "--out", games::page_registry_file),
                 TRY(games::page_registry())));
  return write_copy(target(arguments, "--declarations", application::page_declarations_file),
                    TRY(application::page_declarations()));
}

}  // namespace corvane::devtools
