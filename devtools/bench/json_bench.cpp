#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <random>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "base/json.h"
#include "base/json/member_order.h"
#include "derived/derived.h"
#include "engine/events.h"
#include "games/demo/gt7_demo.h"
#include "normalized/gt7_frame.h"
#include "source/gt7_source.h"

namespace corvane {
namespace {

// A frame of the GT7 demo as the engine sends it to the page: a packet of variant C decoded, its
// derived channels updated, and the channels that GT7 does not give left empty.
engine::TelemetryFrame demo_frame() {
  games::Gt7Demo demo(protocol::PacketVariant::c);
  engine::TelemetryFrame frame{.cap = 4, .source = 3};
  derived::DerivedState derived;
  for (int step = 1; step <= 600; ++step) {
    source::Gt7Reception reception;
    if (!source::decode_gt7(demo.next_datagram().bytes(), reception)) {
      throw std::runtime_error("the demo's datagram did not decode");
    }
    normalized::from_gt7_packet(reception.packet, frame.values);
    derived::update(derived, frame.values, {}, true, games::demo_step_s,
                    step * games::demo_step_s * 1000);
    frame.seq = static_cast<uint64_t>(step);
    frame.t = step * games::demo_step_s * 1000;
  }
  return frame;
}

// Goal: the whole event within 1.3 times its floor.
void json_write_frame(benchmark::State& state) {
  const engine::TelemetryFrame frame = demo_frame();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = engine::event_to_json(frame);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["event_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(json_write_frame);

// The frame's values alone, each by to_chars or as null, into a buffer that is already there.
void json_write_frame_floor(benchmark::State& state) {
  const engine::TelemetryFrame frame = demo_frame();
  std::array<char, 8192> text{};
  for (auto _ : state) {
    char* end = text.data();
    for (const double value : frame.values) {
      if (std::isnan(value)) {
        end = std::copy_n("null", 4, end);
      } else {
        end = std::to_chars(end, text.end(), value).ptr;
      }
      *end++ = ',';
    }
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(json_write_frame_floor);

// A lap trace's reply: 72 channels of two minutes at 20 Hz, named out of order.
std::string trace_reply() {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> reading(-1000, 1000);
  json::Writer writer;
  writer.begin_object();
  writer.key("channels");
  writer.begin_object();
  for (int channel = 72; channel > 0; --channel) {
    writer.key(fmt::format("channel.{}", channel));
    writer.begin_array();
    for (int point = 0; point < 2400; ++point) {
      writer.number(static_cast<double>(reading(random)));
    }
    writer.end_array();
  }
  writer.end_object();
  writer.end_object();
  return writer.take();
}

// Goal: within 2 ms, a small part of what the lap trace's reply takes to build.
void json_sort_members_trace(benchmark::State& state) {
  const std::string text = trace_reply();
  for (auto _ : state) {
    benchmark::DoNotOptimize(json::with_sorted_members(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(json_sort_members_trace)->Unit(benchmark::kMillisecond);

// 2,000 objects of ten members written backwards, as a list of laps, inside `depth` objects that
// are out of order themselves, as the replies of compare_laps and session_stints nest.
std::string nested_reply(int64_t depth) {
  json::Writer writer;
  for (int64_t level = 0; level < depth; ++level) {
    writer.begin_object();
    writer.key("total");
    writer.number(static_cast<double>(level));
    writer.key("items");
  }
  writer.begin_array();
  for (int item = 0; item < 2000; ++item) {
    writer.begin_object();
    for (int member = 9; member >= 0; --member) {
      writer.key(fmt::format("member{}", member));
      writer.number(static_cast<double>(item * 10 + member));
    }
    writer.end_object();
  }
  writer.end_array();
  for (int64_t level = 0; level < depth; ++level) {
    writer.end_object();
  }
  return writer.take();
}

// Goal: at depth 8, within twice the time at depth 0.
void json_sort_members_nested(benchmark::State& state) {
  const std::string text = nested_reply(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(json::with_sorted_members(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(json_sort_members_nested)
    ->Arg(0)
    ->Arg(3)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace corvane
