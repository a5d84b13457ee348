#include <array>
#include <charconv>
#include <random>

#include <benchmark/benchmark.h>

#include "base/json.h"

namespace corvane {
namespace {

std::array<double, 258> frame_values() {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> reading(-1000, 1000);
  std::array<double, 258> values{};
  for (double& value : values) {
    value = reading(random);
  }
  return values;
}

// Goal: within 1.3 times its floor.
void json_write_frame(benchmark::State& state) {
  const auto values = frame_values();
  for (auto _ : state) {
    benchmark::DoNotOptimize(json::write(values));
  }
}
BENCHMARK(json_write_frame);

void json_write_frame_floor(benchmark::State& state) {
  const auto values = frame_values();
  std::array<char, 8192> text{};
  for (auto _ : state) {
    char* end = text.data();
    for (const double value : values) {
      end = std::to_chars(end, text.end(), value).ptr;
      *end++ = ',';
    }
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(json_write_frame_floor);

}  // namespace
}  // namespace corvane
