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

}  // namespace
}  // namespace corvane::backup
