/*
 * Reads a process's memory from smaps_rollup and adds up the processor time of its threads from
 * their schedstat files. An unreadable smaps_rollup fails the call, while an unreadable thread
 * only adds nothing.
 */
#include "process_usage.h"

#include <charconv>
#include <string>

#include "base/file.h"
#include "base/text.h"

namespace corvane::endurance {
namespace {

constexpr double kib_per_mib = 1024;
constexpr double ns_per_s = 1e9;

// The number after `name` on its line of smaps_rollup, in kiB.
double field_kib(std::string_view rollup, std::string_view name) {
  for (const std::string_view line : split_lines(rollup)) {
    // The names are passed with their colon, so "Pss:" does not match a line such as "Pss_Anon:".
    if (line.starts_with(name)) {
      const std::string_view rest = trim(line.substr(name.size()));
      double kib = 0;
      // Parsing stops at the unit: "2048 kB" gives 2048, which the caller turns into 2 MiB.
      std::from_chars(rest.data(), rest.data() + rest.size(), kib);
      return kib;
    }
  }
  return 0;
}

}  // namespace

Result<ProcessUsage> process_usage(pid_t process) {
  const Path folder = Path("/proc") / std::to_string(process);
  const std::string rollup = TRY(read_file(folder / "smaps_rollup"));
  ProcessUsage usage{.rss_mib = field_kib(rollup, "Rss:") / kib_per_mib,
                     .pss_mib = field_kib(rollup, "Pss:") / kib_per_mib};
  for (const Path& task : list_folder(folder / "task")) {
    // The first of its three numbers: nanoseconds on a processor.
    const std::string schedstat = read_file(task / "schedstat").value_or("");
    uint64_t ns = 0;
    // A thread may end between the listing and the read; its text is then empty and ns stays 0.
    std::from_chars(schedstat.data(), schedstat.data() + schedstat.size(), ns);
    usage.cpu_s += static_cast<double>(ns) / ns_per_s;
  }
  return usage;
}

}  // namespace corvane::endurance
