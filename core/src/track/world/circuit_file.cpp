/*
 * Turns CSV files of surveyed circuits into a pack of world tracks. A file's stem is looked up in
 * a fixed table that supplies the display name; its lines become rows, and the rows become a
 * centre line with a width on each side. Content that cannot be used leaves the circuit out
 * without an error, whereas a file that cannot be read fails the whole folder.
 */
#include "track/world/circuit_file.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "track/outline.h"

namespace corvane::track {
namespace {

constexpr size_t min_rows = 50;
constexpr size_t max_rows = 50'000;
constexpr double max_half_width_m = 60;

struct KnownCircuit {
  std::string_view key;
  std::string_view name;
};

// Keys must equal the file's stem exactly, including case. A file whose stem is not listed is
// skipped, so a new circuit needs an entry here.
constexpr auto known_circuits = std::to_array<KnownCircuit>({
    {"Austin", "Circuit of the Americas"},
    {"BrandsHatch", "Brands Hatch"},
    {"Budapest", "Hungaroring"},
    {"Catalunya", "Circuit de Barcelona-Catalunya"},
    {"Hockenheim", "Hockenheimring"},
    {"IMS", "Indianapolis Motor Speedway"},
    {"Melbourne", "Albert Park"},
    {"MexicoCity", "Autódromo Hermanos Rodríguez"},
    {"Montreal", "Circuit Gilles-Villeneuve"},
    {"Monza", "Autodromo Nazionale Monza"},
    {"MoscowRaceway", "Moscow Raceway"},
    {"Norisring", "Norisring"},
    {"Nuerburgring", "Nürburgring GP"},
    {"Oschersleben", "Motorsport Arena Oschersleben"},
    {"Sakhir", "Bahrain International Circuit"},
    {"SaoPaulo", "Autódromo José Carlos Pace (Interlagos)"},
    {"Sepang", "Sepang International Circuit"},
    {"Shanghai", "Shanghai International Circuit"},
    {"Silverstone", "Silverstone"},
    {"Sochi", "Sochi Autodrom"},
    {"Spa", "Circuit de Spa-Francorchamps"},
    {"Spielberg", "Red Bull Ring"},
    {"Suzuka", "Suzuka Circuit"},
    {"YasMarina", "Yas Marina Circuit"},
    {"Zandvoort", "Circuit Zandvoort"},
});

struct Row {
  Point centre;
  double right_m = 0;
  double left_m = 0;
};

std::optional<Row> parse_row(std::string_view line) {
  if (trim(line).starts_with('#')) {
    return std::nullopt;
  }
  std::vector<double> numbers;
  // Fields that are not numbers are dropped and the rest counted, so a line of column titles
  // yields none, and "1, 2, x, 4" yields three; both are skipped.
  for (const std::string_view field : split(line, ',')) {
    if (const auto number = parse_number<double>(trim(field))) {
      numbers.push_back(*number);
    }
  }
  if (numbers.size() != 4) {
    return std::nullopt;
  }
  // The columns are x, z, right width, left width: right comes before left.
  const Row row{{numbers[0], numbers[1]}, numbers[2], numbers[3]};
  const bool usable =
      is_storable(row.centre) && std::isfinite(row.right_m) && std::isfinite(row.left_m);
  return usable ? std::optional(row) : std::nullopt;
}

std::vector<Row> csv_rows(std::string_view text) {
  std::vector<Row> rows;
  for (const std::string_view line : split_lines(text)) {
    if (const auto row = parse_row(line)) {
      rows.push_back(*row);
    }
    // Lines past the limit are ignored; the file is not refused for them.
    if (rows.size() == max_rows) {
      break;
    }
  }
  return rows;
}

bool has_possible_width(const Row& row) {
  return std::min(row.left_m, row.right_m) >= 0 &&
         std::max(row.left_m, row.right_m) <= max_half_width_m;
}

std::optional<WorldTrack> parse_world_csv(const KnownCircuit& circuit, std::string_view text) {
  const std::vector<Row> rows = csv_rows(text);
  // One impossible width rejects the whole circuit, while an unreadable line only loses its row.
  // The minimum also guarantees that the first and last rows used below exist.
  if (rows.size() < min_rows || !std::ranges::all_of(rows, has_possible_width)) {
    return std::nullopt;
  }
  WorldTrack track{.id = fmt::format("tum:{}", circuit.key),
                   .name = std::string(circuit.name),
                   .closed = distance(rows.front().centre, rows.back().centre) < loop_gap_m};
  // The three lists grow together, so an index means the same place in each.
  for (const Row& row : rows) {
    track.center.push_back(round_point(row.centre));
    track.left.push_back(round_metres(row.left_m));
    track.right.push_back(round_metres(row.right_m));
  }
  return track;
}

}  // namespace

std::optional<WorldTrack> world_track_for_key(std::string_view key, std::string_view text) {
  const auto* const circuit = std::ranges::find(known_circuits, key, &KnownCircuit::key);
  return circuit != known_circuits.end() ? parse_world_csv(*circuit, text) : std::nullopt;
}

WorldPack world_pack_of(std::span<const CircuitFile> files, std::string built) {
  WorldPack pack{.built = std::move(built)};
  for (const CircuitFile& file : files) {
    if (auto track = world_track_for_key(file.key, file.text)) {
      pack.tracks.push_back(std::move(*track));
    }
  }
  return pack;
}

Result<WorldPack> world_pack_of_folder(const Path& folder, std::string built) {
  std::vector<std::string> keys;
  std::vector<std::string> texts;
  for (const Path& file : list_folder(folder)) {
    if (file.extension() == ".csv") {
      keys.push_back(file.stem().string());
      texts.push_back(TRY(read_file(file)));
    }
  }
  std::vector<CircuitFile> files;
  // Done only once both lists are complete, because growing them could move the strings that these
  // entries are made from.
  for (size_t i = 0; i < keys.size(); ++i) {
    files.push_back({keys[i], texts[i]});
  }
  return world_pack_of(files, std::move(built));
}

}  // namespace corvane::track
