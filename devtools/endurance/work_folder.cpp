/*
 * Chooses the folder for a run's files and finds the devtools program next to the running
 * executable.
 */
#include "work_folder.h"

#include <cstdlib>

#include "base/descriptor.h"

namespace corvane::endurance {

Result<Path> make_work_folder(const std::optional<std::string>& given, std::string_view run) {
  if (given) {
    TRY(create_folder(*given));
    return fs::absolute(*given);
  }
  // mkdtemp replaces the six X in place, so name holds the real path afterwards.
  std::string name = (fs::temp_directory_path() / fmt::format("corvane-{}-XXXXXX", run)).string();
  if (!mkdtemp(name.data())) {
    return fail("cannot make a folder in {}: {}", fs::temp_directory_path().string(),
                os_error_text());
  }
  return Path(name);
}

Path devtools_beside_this_program() {
  std::error_code ignored;
  // If the link cannot be read, the result is the bare file name.
  return fs::read_symlink("/proc/self/exe", ignored).parent_path() / "corvane-devtools";
}

}  // namespace corvane::endurance
