/*
 * Holds the generated channel table against the catalogue file and against expectations written
 * out here. The first test compares the table with a fresh reading of the file; the others pin
 * what readers of frames and recordings depend on, from the ids and their order to kinds, units
 * and enumeration labels. A change to the catalogue that touches one of these must change the
 * expectation with it.
 */
#include "normalized/channels.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/json.h"
#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "base/text.h"

namespace corvane::normalized {
namespace {

// Takes a plain function pointer, so the lambdas passed in cannot capture. The result is a set, so
// the comparisons below do not depend on slot order.
std::set<std::string> ids_where(bool (*chosen)(const ChannelDef&)) {
  std::set<std::string> ids;
  for (const ChannelDef& channel : channels()) {
    if (chosen(channel)) {
      ids.insert(channel.id);
    }
  }
  return ids;
}

// The build writes the table as C++; any text or number that the writing bends shows here.
TEST(Channels, AreTheFileTheBuildReadFrom) {
  // Reads the file again through the same `read_channel_file` that the generator uses, so what can
  // differ is only the step from the parsed list to C++ and back.
  const auto text = testing::must(read_file(testing::source_file("data/channels.json")));
  const auto from_file = testing::must(read_channel_file(text));
  // An ASSERT rather than an EXPECT: the loop below indexes both lists by the same slot and must
  // not run when their lengths differ.
  ASSERT_EQ(from_file.size(), channels().size());
  for (size_t slot = 0; slot < from_file.size(); ++slot) {
    // Comparing the JSON forms covers the members of that form in one step, and a failure prints
    // both texts.
    EXPECT_EQ(json::write(channels()[slot]), json::write(from_file[slot])) << slot;
    // `games` is not part of the JSON form, so the line above would not notice a difference in it.
    EXPECT_EQ(channels()[slot].games, from_file[slot].games) << from_file[slot].id;
  }
}

// Frames are bare arrays and recordings and peers name channels by id, so neither an id nor its
// place may change unnoticed. A deliberate change writes the new digest here.
TEST(Channels, KeepTheirIdsInTheirOrder) {
  std::vector<std::string_view> ids;
  for (const ChannelDef& channel : channels()) {
    ids.push_back(channel.id);
  }
  // The digest covers the ids joined by newlines, with none after the last. Renaming, swapping,
  // inserting and removing a channel all change it, and so does adding one at the end.
  EXPECT_EQ(to_hex(sha256(as_bytes(join(ids, "\n")))),
            "ffaf9181f5cefa8e4329dd2170f7c3d0e4394bf0c3a265e43da41136643533fe");
}

// The page's widget library groups by category and formats by kind and unit, so these are as much
// protocol as the order of the slots.
TEST(Channels, HaveTheCategoriesUnitsAndSourcesThatThePageExpects) {
  // In order of first appearance.
  std::vector<std::pair<std::string, int>> categories;
  std::map<std::string, int> units;
  int single_source = 0;
  for (const ChannelDef& channel : channels()) {
    // A linear search in a vector, because a map would sort the categories and lose the order of
    // first appearance.
    auto category =
        std::ranges::find(categories, channel.category, &std::pair<std::string, int>::first);
    if (category == categories.end()) {
      // The insertion may move the vector's elements; assigning the returned iterator keeps
      // `category` valid for the increment below.
      category = categories.emplace(categories.end(), channel.category, 0);
    }
    ++category->second;
    ++units[channel.unit];
    single_source += channel.verification == Verification::single_source ? 1 : 0;
  }
  const std::vector<std::pair<std::string, int>> expected_categories = {
      {"Motion", 16},      {"Vehicle", 7},  {"Speed", 1},     {"RPM", 5},
      {"Engine", 4},       {"Fuel", 13},    {"Tires", 46},    {"Suspension", 10},
      {"Diagnostics", 12}, {"Timing", 12},  {"Session", 9},   {"Transmission", 12},
      {"Gear", 2},         {"Inputs", 6},   {"Road", 6},      {"Flags", 17},
      {"Steering", 4},     {"Extended", 7}, {"Surface", 5},   {"Strategy", 8},
      {"Analytics", 17},   {"G-Force", 3},  {"Delta", 5},     {"Race", 8},
      {"Weather", 4},      {"Brakes", 4},   {"Car setup", 4}, {"Hybrid", 3},
      {"Damage", 8}};
  // Names, counts and order must all match. The counts add up to 258, so one more channel fails
  // here even when its category is already listed.
  EXPECT_EQ(categories, expected_categories);
  // The count is checked besides the ids because the set below would hide an id that occurs twice.
  EXPECT_EQ(single_source, 21);
  EXPECT_EQ(
      ids_where([](const ChannelDef& c) { return c.verification == Verification::single_source; }),
      (std::set<std::string>{"motion.pitch",
                             "motion.yaw",
                             "motion.roll",
                             "motion.orientationNorth",
                             "transmission.gearRatio8",
                             "steering.angularVelocity",
                             "inputs.throttleFiltered",
                             "inputs.brakeFiltered",
                             "extended.torqueVector.fl",
                             "extended.torqueVector.fr",
                             "extended.torqueVector.rl",
                             "extended.torqueVector.rr",
                             "surface.fl",
                             "surface.fr",
                             "surface.rl",
                             "surface.rr",
                             "timing.currentLapTimeGame",
                             "steering.wheelAngle.fl",
                             "steering.wheelAngle.fr",
                             "vehicle.wheelbase",
                             "vehicle.category"}));
  // The channels without a unit. Indexing would insert a zero if there were none, but then the
  // comparison with 82 has already failed.
  EXPECT_EQ(units[""], 82);
  std::set<std::string> unit_names;
  for (const auto& [unit, count] : units) {
    unit_names.insert(unit);
  }
  const std::set<std::string> expected_units = {"",      "%",   "ms",    "°C",   "m",    "L",
                                                "ratio", "m/s", "rad/s", "rad",  "laps", "rpm",
                                                "kPa",   "G",   "bar",   "ms/s", "Hz"};
  // Only the names are compared, so a channel that moves from one listed unit to another passes
  // here, unless it gains or loses its unit, which changes the 82 above.
  EXPECT_EQ(unit_names, expected_units);
}

TEST(Channels, AreKindedAsTheirValuesPrint) {
  const std::set<std::string> times = {
      "timing.bestLap",          "timing.lastLap",          "timing.currentLapTimeGame",
      "timing.currentLapTime",   "timing.predictedLap",     "timing.referenceLap",
      "timing.sessionBest",      "timing.theoreticalBest",  "timing.sectorTime",
      "timing.lastSectorTime",   "timing.bestSectorTime",   "timing.rollingAvgLap",
      "timing.estimatedLapGame", "session.dayProgression",  "session.timeRemaining",
      "fuel.timeRemaining",      "inputs.throttleDuration", "inputs.brakeDuration",
      "replay.position",         "replay.duration"};
  // The sets are compared whole, so a channel that wrongly becomes a time fails just as one that
  // stops being a time.
  EXPECT_EQ(ids_where([](const ChannelDef& c) { return c.kind == ChannelKind::time; }), times);

  const auto bools = ids_where([](const ChannelDef& c) { return c.kind == ChannelKind::flag; });
  std::set<std::string> expected_bools = {"alerts.wheelspin", "alerts.lockup",
                                          "alerts.offTrackSurface", "session.recording"};
  // The flags are gathered from the table by their prefix, so the comparison below demands that
  // each "flags." channel is of the flag kind and that only the four named above join them.
  for (const ChannelDef& channel : channels()) {
    if (channel.id.starts_with("flags.")) {
      expected_bools.insert(channel.id);
    }
  }
  // Four named channels and 17 flags. As the expected set is built from the table itself, a flag
  // that disappears would be missing on both sides of the next comparison; only this count shows
  // it.
  EXPECT_EQ(expected_bools.size(), 21U);
  EXPECT_EQ(bools, expected_bools);

  const std::set<std::string> texts = {"vehicle.carName",  "vehicle.manufacturer",
                                       "vehicle.category", "session.trackName",
                                       "tyres.compound",   "connection.psIp"};
  EXPECT_EQ(ids_where([](const ChannelDef& c) { return c.kind == ChannelKind::text; }), texts);

  for (const ChannelDef& channel : channels()) {
    // Labels and the enumeration kind go together both ways: an enumeration without labels fails,
    // and so does a number with some.
    EXPECT_EQ(channel.enum_labels.empty(), channel.kind != ChannelKind::enumeration) << channel.id;
  }
  const auto labels_of = [](std::string_view id) {
    // An id that is not in the table makes `value()` throw, which fails the test instead of
    // reading a wrong slot.
    return channels()[find_channel(id).value()].enum_labels;
  };
  EXPECT_EQ(labels_of("connection.packetType"),
            (std::vector<std::string>{"NONE", "A", "B", "~", "C"}));
  EXPECT_EQ(labels_of("session.state"),
            (std::vector<std::string>{"WAITING", "LOADING", "PAUSED", "ON_TRACK", "LAP_RUNNING"}));
  // Positions count from 0, so 6 is the seventh label and matches `Surface::snow`, the value that
  // a decoder writes.
  EXPECT_EQ(labels_of("surface.rr").at(6), "SNOW");

  // A value is its label's position, so the order is protocol too.
  using Labels = std::vector<std::string>;
  // The same order as the `Surface` enum in "normalized/frame.h", whose values the frame holds as
  // numbers. Moving a label here without the enumerator would show one surface under another's
  // name.
  const Labels surface = {"UNKNOWN", "TARMAC", "KERB", "DIRT", "GRASS", "SAND", "SNOW"};
  const std::map<std::string, Labels> enumerations = {
      {"vehicle.powertrainHint", {"UNKNOWN", "FUEL_TANK", "NO_FUEL_TANK"}},
      {"surface.fl", surface},
      {"surface.fr", surface},
      {"surface.rl", surface},
      {"surface.rr", surface},
      {"session.state", {"WAITING", "LOADING", "PAUSED", "ON_TRACK", "LAP_RUNNING"}},
      {"session.flag",
       {"NONE", "GREEN", "YELLOW", "DOUBLE_YELLOW", "BLUE", "WHITE", "CHECKERED", "RED",
        "SAFETY_CAR", "BLACK"}},
      {"hybrid.ersMode", {"NONE", "MEDIUM", "HOTLAP", "OVERTAKE"}},
      {"connection.state",
       {"DISCONNECTED", "CONNECTING", "WAITING_FOR_GAME", "CONNECTED", "DECRYPTION_ERROR",
        "UDP_PORT_BUSY", "CONNECTION_LOST", "PACKETS_RECEIVED"}},
      {"connection.packetType", {"NONE", "A", "B", "~", "C"}},
      {"session.source", {"NONE", "LIVE", "REPLAY", "DEMO"}},
  };
  std::map<std::string, Labels> found;
  for (const ChannelDef& channel : channels()) {
    if (!channel.enum_labels.empty()) {
      found[channel.id] = channel.enum_labels;
    }
  }
  // The whole map is compared, so a new enumeration channel has to be listed above with its
  // labels.
  EXPECT_EQ(found, enumerations);
}

// Gauges that set no range of their own take the channel's, and fall back to 0-100 without one.
TEST(Channels, GiveGaugesARangeAndExportsTheirColumnNames) {
  for (const std::string_view id : {"vehicle.speed", "engine.rpm"}) {
    const ChannelDef& channel = channels()[find_channel(id).value()];
    // Compares an optional with a number: a missing minimum is unequal to 0 and fails too.
    EXPECT_EQ(channel.min, 0) << id;
    EXPECT_TRUE(channel.max) << id;
  }
  // An RPM arc of 9 ticks that turns red from 7,200.
  EXPECT_GT(channels()[slot::engine_rpm].max.value_or(0), 7200);

  const std::pair<std::string_view, std::string_view> columns[] = {
      {"engine.oilTemp", "Oil temperature"},
      {"motion.position.x", "Position X"},
      {"engine.rpmRatio", "RPM / max alert RPM"},
      {"engine.boost", "Boost"}};
  // The ids go through `find_channel`, so this also exercises the lookup from an id to its slot.
  for (const auto& [id, label] : columns) {
    EXPECT_EQ(channels()[find_channel(id).value()].label, label);
  }
}

}  // namespace
}  // namespace corvane::normalized
