/*
 * Runs has_graphics_card on temporary folders that imitate the device folder; plain files will do
 * for devices, since only names are compared.
 */
#include "platform/graphics.h"

#include <fstream>

#include <gtest/gtest.h>

#include "base/testing/temp_folder.h"

namespace corvane::platform {
namespace {

TEST(Graphics, NeedsARenderNodeAndNoForcedSoftware) {
  const testing::TempFolder folder;
  struct Case {
    std::vector<std::string> devices;
    bool software_forced;
    bool card;
  };
  const Case cases[] = {
      {{"card0", "renderD128"}, false, true},
      {{"card0", "renderD128"}, true, false},
      {{"card0"}, false, false},
      {{}, false, false},
  };
  for (size_t index = 0; const auto& [devices, software_forced, card] : cases) {
    const Path dri = folder / std::to_string(index++);
    // Made even when the case lists no devices, so an empty folder is tested apart from the absent
    // one below.
    std::filesystem::create_directories(dri);
    for (const std::string& device : devices) {
      std::ofstream(dri / device).put('\0');
    }
    // The index has already moved on, so a failure in the first case prints 1.
    EXPECT_EQ(has_graphics_card(dri, software_forced), card) << index;
  }
  EXPECT_FALSE(has_graphics_card(folder / "absent", false));
}

}  // namespace
}  // namespace corvane::platform
