/*
 * A fresh UUID in the name keeps folders apart; a failed removal is ignored.
 */
#include "base/testing/temp_folder.h"

#include <tuple>

#include "base/uuid.h"

namespace corvane::testing {

TempFolder::TempFolder() : path_(fs::temp_directory_path() / ("corvane-test-" + new_uuid())) {
  fs::create_directory(path_);
}

TempFolder::~TempFolder() {
  std::ignore = remove_folder(path_);
}

}  // namespace corvane::testing
