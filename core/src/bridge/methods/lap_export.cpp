/*
 * Turns stored laps into a file that the page can save, either a MoTeC log of one lap or a CSV of
 * one or more. export_laps reads the pick from the parameters, choose_laps narrows the session's
 * summaries to it, and load_traces fetches the traces. The first loaded lap then supplies the
 * number for the file name. The store has to be open before the session and its laps are read, and
 * an unknown session ends the request before laps are listed.
 */
#include <algorithm>
#include <vector>

#include "base/encoding.h"
#include "bridge/lap_locator.h"
#include "bridge/method.h"
#include "export/csv.h"
#include "export/file_name.h"
#include "export/motec.h"
#include "games/catalog.h"
#include "storage/laps.h"
#include "storage/sessions.h"

namespace corvane::bridge {
namespace {

using lap_export::ExportContext;
using lap_export::ExportedLap;

// The game's short name comes first, then the session's category, and "GT7" when both are missing.
ExportContext export_context(const storage::StoredSession& session) {
  const std::optional<games::GameId> game = session.context.game_id;
  return {.game = game ? games::game_info(*game).short_name : session.category.value_or("GT7"),
          .car = session.car_name,
          .track = session.track_name,
          .driver = session.driver.value_or(""),
          .started_ms = session.started_ms};
}

// The most exact detail wins: a lap id decides alone, then number and time together, and last the
// number by itself.
bool is_picked(const session::LapSummary& lap, const analysis::LapPick& pick) {
  if (pick.lap_id) {
    return lap.lap_id == *pick.lap_id;
  }
  return pick.time_ms ? analysis::matches(pick, lap.number, lap.time_ms) : lap.number == pick.lap;
}

// The first lap that fits the pick or, without one, every lap that was stored with a trace.
std::vector<session::LapSummary> choose_laps(std::vector<session::LapSummary> laps,
                                             const std::optional<analysis::LapPick>& pick) {
  // A picked lap is kept even if has_trace is false, so that load_traces can report the missing
  // data.
  std::erase_if(laps, [&](const session::LapSummary& lap) {
    return pick ? !is_picked(lap, *pick) : !lap.has_trace;
  });
  if (pick && !laps.empty()) {
    laps.resize(1);
  }
  return laps;
}

// The first `limit` of the laps that have a usable trace.
Result<std::vector<ExportedLap>> load_traces(storage::Store& store, const std::string& session_id,
                                             std::span<const session::LapSummary> chosen,
                                             size_t limit) {
  std::vector<ExportedLap> laps;
  for (const session::LapSummary& lap : chosen) {
    analysis::LapPick pick{.session_id = session_id, .lap = lap.number, .time_ms = lap.time_ms};
    if (!lap.lap_id.empty()) {
      pick.lap_id = lap.lap_id;
    }
    if (auto trace = TRY(storage::load_lap_trace(store, pick))) {
      laps.push_back({lap.number, lap.time_ms, std::move(*trace)});
    }
    // Laps without a trace do not count. With limit 1 and traces for laps 3 and 4 but not 2, lap 2
    // is passed over and the loop ends after lap 3.
    if (laps.size() == limit) {
      break;
    }
  }
  if (laps.empty()) {
    // Because an empty result fails here, export_laps may call laps.front().
    return fail("this lap has no detailed data");
  }
  return laps;
}

Reply export_laps(const Call& call) {
  const analysis::LapPick pick = lap_locator(call.params);
  const bool names_a_lap = pick.lap_id || lap_number_param(call.params);
  const bool as_motec = string_param(call.params, "format") == "motec";

  storage::LentStore store = TRY(call.open_store());
  const ExportContext context =
      export_context(TRY(storage::require_session(*store, pick.session_id)));
  const auto chosen = choose_laps(TRY(storage::list_lap_summaries(*store, pick.session_id)),
                                  names_a_lap ? std::optional(pick) : std::nullopt);
  const auto laps = TRY(load_traces(*store, pick.session_id, chosen, as_motec ? 1 : chosen.size()));

  const ExportedLap& first = laps.front();
  if (as_motec) {
    return json::object("name", lap_export::export_file_name(context, first.number, "ld"), "base64",
                        to_base64(lap_export::export_laps_motec(context, first)));
  }
  // A CSV of the whole session gets no lap number in its name, as the first lap would not describe
  // it.
  const auto number = names_a_lap ? std::optional(first.number) : std::nullopt;
  return json::object("name", lap_export::export_file_name(context, number, "csv"), "content",
                      lap_export::export_laps_csv(context, laps));
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

constexpr auto methods = std::to_array<Method>({
    {"export_laps", export_laps, forwarded, denied, reads},
});

}  // namespace

constinit const MethodGroup lap_export_methods = methods;

}  // namespace corvane::bridge
