/*
 * Checks how car overrides combine with the built-in GT7 table, and how a maker is split from the
 * start of a car's name. The overrides last for the whole process, so the first test has to clear
 * what it loads.
 */
#include "cars/cars.h"

#include <gtest/gtest.h>

#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "cars/makers.h"

namespace corvane::cars {
namespace {

void load(std::string_view overrides) {
  const testing::TempFolder folder;
  testing::must(write_file(folder / "cars.override.json", overrides));
  // Must be finished with the file on return, as the temporary folder goes out of scope with this
  // function.
  load_override(folder.path());
}

TEST(Cars, OverridesRenameAndAddCarsAndADamagedFileChangesNothing) {
  REQUIRE_GAME_DATA("gt7-cars.csv");
  const size_t built_in = car_count();
  EXPECT_EQ(lookup(24), (CarInfo{"180SX Type X '96", "Nissan"}));
  EXPECT_EQ(car_name(990001), "Unknown Car — ID 990001");

  load(R"({"24": {"name": "Onevia", "maker": "Mine"}, "990001": {"name": "New"}})");
  // This JSON is cut off, so the expectations below still see the overrides of the load before it.
  load(R"({"24": )");
  EXPECT_EQ(lookup(24), (CarInfo{"Onevia", "Mine"}));
  EXPECT_EQ(car_name(990001), "New");
  // Two overrides but one more car: 24 is in the built-in table and 990001 is not.
  EXPECT_EQ(car_count(), built_in + 1);
  // An empty object is a valid file and removes all overrides, leaving later tests the built-in
  // names.
  load("{}");
}

TEST(Makers, AreFoundAtTheStartOfAName) {
  // The cases cover a leading year, underscores, other spellings of a maker, a name with no model,
  // and "Fordson", which must not match as Ford.
  const std::pair<std::string_view, std::optional<MakerAndModel>> cases[] = {
      {"2023 Porsche 911 GT3 R", {{"Porsche", "911 GT3 R"}}},
      {"ks_alfa_romeo_giulia", {{"Alfa Romeo", "giulia"}}},
      {"Mercedes AMG GT3", {{"Mercedes-AMG", "GT3"}}},
      {"amr_v8_vantage", {{"Aston Martin", "v8_vantage"}}},
      {"Ferrari", {{"Ferrari", ""}}},
      {"Fordson Major", std::nullopt},
      {"2023", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(split_maker(name), expected) << name;
  }
}

}  // namespace
}  // namespace corvane::cars
