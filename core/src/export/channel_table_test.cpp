#include "export/channel_table.h"

#include <gtest/gtest.h>

namespace corvane::lap_export {
namespace {

TEST(ExportChannels, AreNamedByTheTableTheCatalogueOrTheirId) {
  const ExportChannel expected[] = {
      {"inputs.brake", "Brake Pos", "Brk", "%"},
      {"transmission.gear", "Gear", "Gear", ""},
      {"motion.position.x", "Position X", "PosX", "m"},
      {"several.more.words", "several.more.words", "sevmorw", ""},
      {"pressão1", "pressão1", "pressão", ""},
      {"--", "--", "", ""},
  };
  for (const ExportChannel& channel : expected) {
    const std::vector<analysis::TraceChannel> trace{{channel.id, {}}};
    const ExportChannel found = motec_channel_table(trace).at(0);
    EXPECT_EQ(std::tie(found.name, found.short_name, found.unit),
              std::tie(channel.name, channel.short_name, channel.unit));
  }
}

}  // namespace
}  // namespace corvane::lap_export
