/*
 * Checks the TypeScript written for a set of sample records, mostly as one exact text, so that
 * spacing, member order and blank lines count too. The samples combine the options of JSON_RECORD
 * with nested containers, and each test starts from its own TypeScript object, because the names
 * declared on one change how its later records are spelt.
 */
#include "base/json/typescript.h"

#include <map>

#include <gtest/gtest.h>

#include "base/file.h"
#include "base/testing/results.h"

namespace corvane::json {
namespace {

using testing::error_of;
using testing::must;

enum class Compound { soft, medium, hard };
JSON_ENUM(Compound, "soft", "medium", "hard")

enum class Flag { green, yellow };
JSON_ENUM(Flag, "green", "yellow")

struct Driver {
  std::string short_name;
  std::optional<int32_t> number;
};
JSON_RECORD(Driver, (short_name, number), renamed("short_name", "short"))

struct Stint {
  Driver driver;
  Compound compound = Compound::soft;
  std::vector<std::optional<double>> lap_times_ms;
  std::optional<std::vector<Flag>> flags;
  std::map<std::string, Driver> spotters;
  std::pair<int64_t, Path> recording;
  std::array<double, 2> pressures_kpa{};
  std::string status = "open";
  bool pitted = false;
  std::string note;
  std::optional<Compound> spare;
  Value extra;
};
// The flattened driver becomes "extends Driver" rather than a member. An omitted member gets its
// "?" in both forms, but the defaulted pitted only in the sparse one.
JSON_RECORD(Stint,
            (driver, compound, lap_times_ms, flags, spotters, recording, pressures_kpa, status,
             pitted, note, spare, extra),
            flattened("driver"), defaulted("pitted"), omitted("note spare"))

TEST(TypeScript, DeclaresRecordsWholeAndSparse) {
  // Compound is declared first, so Stint refers to it by name; Flag is not declared, so flags
  // spells out its texts.
  TypeScript full;
  full.enumeration<Compound>("Compound");
  full.whole<Driver>();
  full.whole<Stint>({{"status", R"("open" | "closed")"}});
  EXPECT_EQ(must(full.text()), R"(export type Compound = "soft" | "medium" | "hard";

export interface Driver {
  short: string;
  number: number | null;
}

export interface Stint extends Driver {
  compound: Compound;
  lapTimesMs: (number | null)[];
  flags: ("green" | "yellow")[] | null;
  spotters: Record<string, Driver>;
  recording: [number, string];
  pressuresKpa: [number, number];
  status: "open" | "closed";
  pitted: boolean;
  note?: string;
  spare?: Compound;
  extra: unknown;
}
)");

  // Nothing is declared beforehand here, so Compound is spelt out. A sparse spare keeps "| null",
  // which the whole form drops. An initializer in the struct does not make a member optional:
  // compound has one, yet gets no "?".
  TypeScript partial;
  partial.sparse<Stint>();
  const std::string text = must(partial.text());
  for (const std::string_view member :
       {"  flags?: (\"green\" | \"yellow\")[] | null;\n", "  pitted?: boolean;\n",
        "  note?: string;\n", "  spare?: \"soft\" | \"medium\" | \"hard\" | null;\n",
        "  status: string;\n", "  compound: \"soft\" | \"medium\" | \"hard\";\n"}) {
    EXPECT_NE(text.find(member), std::string::npos) << member;
  }
}

struct Split {
  int32_t lap = 0;
  double time_ms = 0;
  double gap_ms = 0;
  std::optional<double> best_ms;
  std::vector<std::optional<float>> sector_ms;
  std::map<std::string, double> speeds;
  std::optional<Compound> compound;
};
// The option changes fractional numbers only: lap stays "number", and compound is nullable just
// for being a std::optional. In best_ms the two reasons for null meet, and "| null" still appears
// once.
JSON_RECORD(Split, (lap, time_ms, gap_ms, best_ms, sector_ms, speeds, compound),
            nan_when_null("lap time_ms best_ms sector_ms compound"))

// The writer turns any number that is not finite into null, and the members that may hold one
// are those that read null back as NaN: those alone are nullable.
TEST(TypeScript, DeclaresTheNumbersThatMayBeNaNAsNullable) {
  TypeScript declarations;
  declarations.whole<Split>();
  EXPECT_EQ(must(declarations.text()), R"(export interface Split {
  lap: number;
  timeMs: number | null;
  gapMs: number;
  bestMs: number | null;
  sectorMs: (number | null)[];
  speeds: Record<string, number>;
  compound: "soft" | "medium" | "hard" | null;
}
)");
}

// A spot on a map, which writes itself as a pair.
struct Spot {
  double x = 0;
  double z = 0;
};

// Found through the namespace of Spot, the argument of std::type_identity, so it has to be
// declared in the same namespace as Spot.
constexpr std::string_view typescript_form(std::type_identity<Spot>) {
  return "readonly [x: number, z: number]";
}

struct Sketch {
  Spot start;
  std::vector<Spot> line;
  std::vector<std::vector<Spot>> areas;
  std::optional<Spot> pit;
};
JSON_RECORD(Sketch, (start, line, areas, pit))

// Before it is named a type is spelt out in its own words; after, by its name.
TEST(TypeScript, NamesATypeThatWritesItself) {
  // Spelt out, the form has spaces, so areas is bracketed at each level; the name "Spot" has none
  // and gives "Spot[][]".
  TypeScript declarations;
  declarations.whole<Sketch>();
  declarations.named<Spot>("Spot");
  declarations.whole<Sketch>();
  EXPECT_EQ(must(declarations.text()), R"(export interface Sketch {
  start: readonly [x: number, z: number];
  line: (readonly [x: number, z: number])[];
  areas: ((readonly [x: number, z: number])[])[];
  pit: readonly [x: number, z: number] | null;
}

export type Spot = readonly [x: number, z: number];

export interface Sketch {
  start: Spot;
  line: Spot[];
  areas: Spot[][];
  pit: Spot | null;
}
)");
}

TEST(TypeScript, RefusesToNarrowAMemberThatIsNotThere) {
  TypeScript declarations;
  // Narrowing goes by the C++ name, here short_name, so this entry matches nothing and the count
  // of matches falls short of the one entry given.
  declarations.whole<Driver>({{"shortName", R"("a")"}});
  EXPECT_EQ(error_of(declarations.text()), "Driver narrows a member that it does not have");
}

TEST(TypeScript, DeclaresAListOfTexts) {
  TypeScript declarations;
  constexpr std::array<std::string_view, 2> pages{"dashboard", "say \"hi\""};
  declarations.constant("PAGES", pages);
  EXPECT_EQ(must(declarations.text()),
            "export const PAGES = [\"dashboard\", \"say \\\"hi\\\"\"] as const;\n");
}

}  // namespace
}  // namespace corvane::json
