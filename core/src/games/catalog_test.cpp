/*
 * Pins the channel table and the game catalogue to exact numbers, so that an edit to either fails
 * here until the numbers are changed too. It also compares the stored page registry with a freshly
 * generated one.
 */
#include "games/catalog.h"

#include <map>

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "games/page_registry.h"
#include "normalized/channels.h"

namespace corvane::games {
namespace {

using normalized::ChannelDef;
using testing::must;

TEST(Catalog, ThePagesCopyIsCurrent) {
  EXPECT_TRUE(must(read_file(testing::source_file(page_registry_file))) == must(page_registry()))
      << "run corvane-devtools gen-registry";
}

// Peers and recordings rely on the slots, and the page's widget library on the rest.
TEST(Catalog, KeepsItsShape) {
  EXPECT_EQ(normalized::channels().size(), 258U);
  // With 258 channels the last slot is 257, so these three pin a place near the start, one further
  // on and the end.
  EXPECT_EQ(normalized::find_channel("vehicle.speed"), 14U);
  EXPECT_EQ(normalized::find_channel("tyres.rr.tempOuter"), 206U);
  EXPECT_EQ(normalized::find_channel("replay.duration"), 257U);
  // Lookup is case-sensitive.
  EXPECT_EQ(normalized::find_channel("Vehicle.speed"), std::nullopt);

  std::map<std::string_view, int> counts;
  for (const ChannelDef& channel : normalized::channels()) {
    ++counts[json::name_of(channel.kind)];
    ++counts[json::name_of(channel.provenance)];
    ++counts[json::name_of(channel.required_packet)];
    counts["smoothable"] += channel.smoothable ? 1 : 0;
    EXPECT_EQ(channel.formula.has_value(), channel.provenance == normalized::Provenance::derived)
        << channel.id;
    // `sends` and `provides` index this text by game, so it needs a letter for each.
    EXPECT_EQ(channel.games.size(), all_games.size()) << channel.id;
    EXPECT_EQ((channel.label + channel.label_pt + channel.description).find('{'), std::string::npos)
        << channel.id;
  }
  // Kinds, provenances and packets each add up to the 258 channels, as in 171 + 74 + 13;
  // `smoothable` is a separate tally.
  const std::map<std::string_view, int> expected{
      {"number", 200},     {"bool", 21},    {"enum", 11},      {"time", 20},      {"text", 6},
      {"DIRECT", 171},     {"DERIVED", 74}, {"SYSTEM", 13},    {"packet.A", 237}, {"packet.B", 5},
      {"packet.TILDE", 7}, {"packet.C", 9}, {"smoothable", 70}};
  EXPECT_EQ(counts, expected);
}

TEST(Catalog, KnowsWhatEachGameProvidesAndSends) {
  // Provided, then sent, by `GameId`: the first game has 192 channels, 105 of them sent and 87
  // filled otherwise.
  const std::pair<int, int> expected[] = {{192, 105}, {146, 92}, {87, 42},  {82, 36},  {90, 36},
                                          {122, 69},  {121, 68}, {112, 55}, {153, 86}, {129, 76}};
  for (const GameId game : all_games) {
    std::pair<int, int> counts;
    for (size_t slot = 0; slot < normalized::channel_count; ++slot) {
      counts.first += provides(game, slot) ? 1 : 0;
      counts.second += sends(game, slot) ? 1 : 0;
    }
    // Proves that the list is in enum order, on which `game_info` relies.
    EXPECT_EQ(game_info(game).id, game);
    EXPECT_EQ(counts, expected[static_cast<size_t>(game)]) << game_info(game).name;
  }
  EXPECT_EQ(json::write(game_info(GameId::ams2).transport),
            R"({"kind":"udpListen","port":5606,"configurable":false})");
}

}  // namespace
}  // namespace corvane::games
