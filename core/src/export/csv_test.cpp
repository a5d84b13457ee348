#include "export/csv.h"

#include <clocale>
#include <cmath>
#include <locale>

#include <gtest/gtest.h>

#include "base/scope_exit.h"
#include "export/motec.h"

namespace corvane::lap_export {
namespace {

TEST(CsvExport, HasAColumnForEveryChannelOfAnyLap) {
  const std::vector<ExportedLap> laps{
      {3,
       0,
       {{0, 1234},
        {{"lap.distance", {0, 61.7f}}, {"vehicle.speed", {50, NAN}}, {"vehicle.speed", {1, 1}}}}},
      {4, 0, {}},
      {5, 0, {{0}, {{"engine.oilTemp", {110}}, {"odd,id", {1}}, {"lap.distance", {2}}}}},
  };
  EXPECT_EQ(export_laps_csv({"GT7", "The \"Beast\"", "Spa, wet"}, laps),
            "# Corvane lap export,GT7,\"The \"\"Beast\"\"\",\"Spa, wet\"\n"
            "Lap,Time (s),Lap Distance (m),Ground Speed (km/h),Oil temperature (°C),\"odd,id\"\n"
            "3,0,0,180,,\n"
            "3,1.234,61.7,,,\n"
            "5,0,2,,110,1\n");
}

TEST(CsvExport, WritesNumbersWithUpToFourDecimals) {
  const std::pair<float, std::string_view> cases[] = {
      {0.1f, "0.1"},  {100, "100"},           {1.23456f, "1.2346"}, {-0.00001f, "0"},
      {-2.5, "-2.5"}, {1e10f, "10000000000"}, {-INFINITY, ""},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(csv_number(value), text);
  }
}

TEST(CsvExport, KeepsTheDecimalPointInBrazil) {
  const std::vector<ExportedLap> laps{
      {1,
       90'000.5,
       {{0, 1234.5f}, {{"lap.distance", {0, 61.75f}}, {"vehicle.speed", {50, 0.5f}}}}}};
  const ExportContext context{"GT7", "Car", "Spa", "Ana", 1'797'404'709'000};
  const std::string csv = export_laps_csv(context, laps);
  const Bytes motec = export_laps_motec(context, laps.front());
  EXPECT_EQ(csv,
            "# Corvane lap export,GT7,Car,Spa\n"
            "Lap,Time (s),Lap Distance (m),Ground Speed (km/h)\n"
            "1,0,0,180\n"
            "1,1.2345,61.75,1.8\n");
  if (std::setlocale(LC_ALL, "pt_BR.UTF-8") == nullptr) {
    GTEST_SKIP() << "the locale pt_BR.UTF-8 is not installed";
  }
  std::locale::global(std::locale("pt_BR.UTF-8"));
  const ScopeExit restore([] {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  });
  EXPECT_EQ(csv_number(1234.5), "1234.5");
  EXPECT_EQ(export_laps_csv(context, laps), csv);
  EXPECT_EQ(export_laps_motec(context, laps.front()), motec);
}

}  // namespace
}  // namespace corvane::lap_export
