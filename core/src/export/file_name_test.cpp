#include "export/file_name.h"

#include <gtest/gtest.h>

namespace corvane::lap_export {
namespace {

TEST(ExportFileName, IsAPlainNameWhateverTheTrackIsCalled) {
  const struct {
    std::string game;
    std::string track;
    std::optional<int32_t> lap;
    std::string name;
  } cases[] = {
      {"GT7", "Spa-Francorchamps", 3, "Corvane GT7 Spa-Francorchamps lap 3.csv"},
      {"GT7", "Suzuka / East", {}, "Corvane GT7 Suzuka _ East laps.csv"},
      {"", "  ../Nürburgring\n", 1, "Corvane ___Nürburgring_ lap 1.csv"},
      {"AC", std::string(88, 'x') + "ééé", 1, "Corvane AC " + std::string(88, 'x') + "é.csv"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(export_file_name({.game = test.game, .track = test.track}, test.lap, "csv"),
              test.name);
  }
}

}  // namespace
}  // namespace corvane::lap_export
