#include "base/file.h"
#include "commands.h"
#include "max/testing/tiny_model.h"

namespace corvane::devtools {

// The generated model of the tests, so that a test of the real window can give Max his hearing
// without a download. It answers "last lap" whatever it hears.
Status speech_model(const Arguments& arguments) {
  const auto path = arguments.option("--out");
  if (!path) {
    return fail("--out FILE is needed");
  }
  return write_file(*path, max::testing::tiny_model());
}

}  // namespace corvane::devtools
