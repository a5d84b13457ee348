#include <cstdlib>
#include <fstream>
#include <random>

#include <benchmark/benchmark.h>

#include "backup/archive/export.h"
#include "base/file.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "storage/store.h"

namespace corvane::backup {
namespace {

using testing::must;

constexpr size_t recording_count = 16;
constexpr size_t recording_bytes = 16 * 1024 * 1024;

// Recordings are compressed samples: most of each is noise, with runs that deflate well.
std::string recording(uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(recording_bytes, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = (i / 4096) % 4 == 0 ? static_cast<char>(i % 64) : static_cast<char>(generator());
  }
  return bytes;
}

// 256 MiB of recordings and a store: the export's whole road, the validation of the finished
// archive included.
void BM_ExportWithRecordings(benchmark::State& state) {
  const corvane::testing::TempFolder data;
  must(storage::open_in_data_dir(data.path()));
  must(create_folder(data / "recordings"));
  for (size_t i = 0; i < recording_count; ++i) {
    must(write_file(data / "recordings" / fmt::format("r{}.gt7rec", i),
                    recording(static_cast<uint32_t>(i))));
  }
  const corvane::testing::TempFolder out;
  int run = 0;
  for (auto _ : state) {
    const Path destination = out / fmt::format("{}.gt7backup", run++);
    benchmark::DoNotOptimize(must(export_archive(data.path(), destination, true)));
    state.PauseTiming();
    std::ignore = remove_file(destination);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * recording_count * recording_bytes));
}
BENCHMARK(BM_ExportWithRecordings)->Unit(benchmark::kMillisecond)->Iterations(2);

// The peak of the resident set since the last reset, and the resident set now, in bytes.
uint64_t status_bytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) {
      return std::strtoull(line.c_str() + field.size(), nullptr, 10) * 1024;
    }
  }
  return 0;
}

void reset_peak_memory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A profile of 1 GiB: 64 recordings of 16 MiB beside the store, made once for both benchmarks.
const Path& large_profile() {
  static const corvane::testing::TempFolder data;
  static bool made = [] {
    must(storage::open_in_data_dir(data.path()));
    must(create_folder(data / "recordings"));
    for (size_t i = 0; i < 4 * recording_count; ++i) {
      must(write_file(data / "recordings" / fmt::format("r{}.gt7rec", i),
                      recording(static_cast<uint32_t>(i))));
    }
    return true;
  }();
  benchmark::DoNotOptimize(made);
  return data.path();
}

constexpr int64_t large_profile_bytes = 4 * recording_count * recording_bytes;

// The export of 1 GiB with its validation, and the memory it takes beyond what the process held.
void BM_ExportOneGiB(benchmark::State& state) {
  const Path& data = large_profile();
  const corvane::testing::TempFolder out;
  int run = 0;
  uint64_t extra_peak = 0;
  uint64_t whole_peak = 0;
  for (auto _ : state) {
    const Path destination = out / fmt::format("{}.gt7backup", run++);
    const uint64_t before = status_bytes("VmRSS:");
    reset_peak_memory();
    benchmark::DoNotOptimize(must(export_archive(data, destination, true)));
    const uint64_t peak = status_bytes("VmHWM:");
    extra_peak = std::max(extra_peak, peak > before ? peak - before : 0);
    whole_peak = std::max(whole_peak, peak);
    state.PauseTiming();
    std::ignore = remove_file(destination);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * large_profile_bytes);
  constexpr double mib = 1024.0 * 1024.0;
  state.counters["extra_peak_MiB"] = static_cast<double>(extra_peak) / mib;
  state.counters["process_peak_MiB"] = static_cast<double>(whole_peak) / mib;
}
BENCHMARK(BM_ExportOneGiB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same files packed by the zip tool at level 6, the yardstick of the export's speed.
void BM_ZipSixOneGiB(benchmark::State& state) {
  const Path& data = large_profile();
  const corvane::testing::TempFolder out;
  const std::string command =
      fmt::format("cd '{}' && zip -6 -q -r -X '{}' .", data.string(), (out / "all.zip").string());
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("zip failed or is missing");
      return;
    }
    state.PauseTiming();
    std::ignore = remove_file(out / "all.zip");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * large_profile_bytes);
}
// The work is done by a child process, so only the wall-clock time tells.
BENCHMARK(BM_ZipSixOneGiB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace corvane::backup
