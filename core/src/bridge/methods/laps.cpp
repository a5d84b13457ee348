/*
 * Answers the requests about recorded laps: lists, traces, samples, analyses, the coaching report
 * and comparisons. A typical handler reads its parameters, borrows the store with open_store, and
 * lets the storage or analysis code do the work; a failure at a TRY becomes the reply. The
 * LentStore is a local variable, so the store is held no longer than the handler runs. While
 * following a driver these requests are forwarded, so the page sees the driver's laps.
 */
#include "storage/laps.h"

#include "analysis/report.h"
#include "analysis/trace_builder.h"
#include "bridge/lap_locator.h"
#include "bridge/method.h"
#include "storage/lap_comparison.h"
#include "storage/multilap.h"

namespace corvane::bridge {
namespace {

// The member names are what the page reads, and some differ from the fields: elapsed_ms goes out
// as "t" and distance_m as "dist". off_track is stored as a number and becomes a boolean, so 0
// gives false and 1 gives true.
void write_sample(json::Writer& writer, const analysis::LapSample& sample) {
  writer.begin_object();
  writer.member("t", sample.elapsed_ms);
  writer.member("x", sample.x);
  writer.member("y", sample.y);
  writer.member("z", sample.z);
  writer.member("speed", sample.speed);
  writer.member("rpm", sample.rpm);
  writer.member("gear", static_cast<int>(sample.gear));
  writer.member("throttle", sample.throttle);
  writer.member("brake", sample.brake);
  writer.member("fuel", sample.fuel);
  writer.member("tyre_temp", sample.tyre_temp);
  writer.member("dist", sample.distance_m);
  writer.member("lap_fraction", sample.lap_fraction);
  writer.member("off_track", sample.off_track != 0);
  writer.end_object();
}

// Shared by lap_analyses and session_report. The borrowed store goes out of scope on return, so
// the report is worked out without holding it.
Result<std::vector<analysis::LapAnalysis>> session_analyses(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return TRY(storage::list_lap_analyses(*store, string_param(call.params, "sessionId")));
}

Reply list_laps(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::list_lap_summaries(*store, string_param(call.params, "sessionId")));
}

Reply lap_trace(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  const auto trace = TRY(storage::load_lap_trace(*store, lap_locator(call.params)));
  // A lap that is not found gives null, while a store that fails gives an error, so the page can
  // tell them apart.
  if (!trace) {
    return null_reply();
  }
  return analysis::trace_json(*trace);
}

Reply lap_samples(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  const auto lap = TRY(storage::load_lap_samples(*store, lap_locator(call.params)));
  if (!lap) {
    return null_reply();
  }
  // The array is written straight to text, sample by sample. A lap that is found but has no
  // samples gives [], unlike the null for a lap that is not found.
  json::Writer writer;
  writer.begin_array();
  for (const analysis::LapSample& sample : lap->samples) {
    write_sample(writer, sample);
  }
  writer.end_array();
  return json::Raw{writer.take()};
}

Reply lap_analyses(const Call& call) {
  return reply(session_analyses(call));
}

Reply session_report(const Call& call) {
  const auto laps = TRY(session_analyses(call));
  return reply(analysis::coaching_report(laps));
}

Reply compare_laps(const Call& call) {
  // The whole parameter object is the query, and a malformed one is refused before the store is
  // opened.
  const auto query = TRY(json::from_value<analysis::ComparisonQuery>(call.params));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::compare_driver_laps(*store, query));
}

Reply multilap_laps(const Call& call) {
  const std::string session_id = TRY(required_text(call.params, "sessionId"));
  storage::LentStore store = TRY(call.open_store());
  const storage::TracedLaps traced = TRY(storage::list_traced_laps(*store, session_id));
  return json::object("laps", traced.laps, "truncated", traced.truncated);
}

// Needs no store, but is forwarded like its neighbours, so the channels and the laps come from the
// same side.
Reply multilap_channels(const Call&) {
  return reply(analysis::trace_channels);
}

Reply multilap_compare(const Call& call) {
  const auto query = TRY(json::from_value<storage::MultiLapQuery>(call.params));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::multilap::load_laps(*store, query));
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

constexpr auto methods = std::to_array<Method>({
    {"list_laps", list_laps, forwarded, denied, reads},
    {"lap_trace", lap_trace, forwarded, denied, reads},
    {"lap_samples", lap_samples, forwarded, denied, reads},
    {"lap_analyses", lap_analyses, forwarded, denied, reads},
    {"session_report", session_report, forwarded, denied, reads},
    {"compare_laps", compare_laps, forwarded, denied, reads},
    {"multilap_laps", multilap_laps, forwarded, denied, reads},
    {"multilap_channels", multilap_channels, forwarded, denied, reads},
    {"multilap_compare", multilap_compare, forwarded, denied, reads},
});

}  // namespace

constinit const MethodGroup lap_methods = methods;

}  // namespace corvane::bridge
