#include "application/page_declarations.h"

#include "analysis/compare.h"
#include "analysis/lap_analysis.h"
#include "analysis/report.h"
#include "backup/archive/format.h"
#include "base/json/typescript.h"
#include "bridge/app_info.h"
#include "bridge/track_catalog.h"
#include "engine/events.h"
#include "engine/settings.h"
#include "engine/telemetry_frame.h"
#include "engineer/callout.h"
#include "games/context.h"
#include "games/game_id.h"
#include "games/setup_item.h"
#include "max/model_download.h"
#include "native/overlay_window.h"
#include "native/window_methods.h"
#include "overlay/control_methods.h"
#include "remote/link_error.h"
#include "session/lap_summary.h"
#include "session/session_event.h"
#include "session/snapshot.h"
#include "share/import.h"
#include "shell/updater.h"
#include "source/status.h"
#include "storage/corner_progress.h"
#include "storage/history.h"
#include "storage/lap_comparison.h"
#include "storage/lap_times.h"
#include "storage/multilap.h"
#include "storage/progress.h"
#include "storage/race_history.h"
#include "storage/ranking_outbox.h"
#include "storage/references.h"
#include "storage/sessions.h"
#include "storage/setup.h"
#include "storage/setup_comparison.h"
#include "storage/setup_library.h"
#include "storage/stints.h"
#include "track/boards.h"
#include "track/map.h"
#include "track/pack/format.h"
#include "track/pack/refresh.h"
#include "track/pack/registry.h"
#include "training/goals.h"

namespace corvane::application {

namespace {

constexpr std::string_view heading =
    "// Written by `corvane-devtools gen-registry` from the native side's tables and records; a\n"
    "// native test fails while this copy is stale.\n\n";

// What the engine pushes as it runs: each frame, and the race engineer's call-outs.
void declare_live(json::TypeScript& page) {
  page.whole<engine::TelemetryFrame>({{"values", "readonly (number | null)[]"}});
  page.enumeration<engineer::EngineerTier>("EngineerTier");
  page.whole<engineer::EngineerCallout>();
}

// The link to the game, as the engine tells the connection panel of it.
void declare_engine_status(json::TypeScript& page) {
  page.enumeration<source::DataSource>("DataSource");
  page.enumeration<source::ConnectionState>("ConnectionState");
  page.enumeration<protocol::PacketVariant>("PacketVariant");
  page.enumeration<protocol::PacketMode>("PacketMode");
  page.whole<source::ReplayStatus>();
  page.whole<source::EngineStatus>();
}

// The live session as the engine copies it out, and the tracks that it knows.
void declare_live_session(json::TypeScript& page) {
  page.enumeration<session::SessionState>("SessionState");
  page.enumeration<session::ReferenceSource>("ReferenceSource");
  page.whole<session::ReferenceSnapshot>();
  page.whole<session::ReferenceTracePoint>();
  page.whole<session::TrackSnapshot>();
  page.whole<session::SectorSummary>();
  page.whole<session::SessionSnapshot>();
  page.whole<engine::TrackListItem>();
}

// What the driver can tune of the engine, which the page keeps and sends whole.
void declare_engine_settings(json::TypeScript& page) {
  page.enumeration<derived::GSmoothing>("GSmoothing");
  page.enumeration<session::ReferenceMode>("ReferenceMode");
  page.enumeration<engine::EngineerLevel>("EngineerLevel");
  page.whole<engine::EngineSettings>();
}

// The stored sessions, what they were, how the sessions page asks for them, and what came in when a
// session file was imported.
void declare_sessions(json::TypeScript& page) {
  page.enumeration<games::GameId>("GameId");
  page.enumeration<games::FuelUnit>("FuelUnit");
  page.enumeration<games::SessionType>("SessionType");
  page.whole<games::SessionContext>();
  // These three stay texts on the native side, so their words are written here. A session's status
  // is a column of the store, which backups carry between versions: read as an enumeration, a
  // word that an older or newer store holds would fail the whole session. The store reads the
  // origin and the sort of a query itself, and refuses an unknown word with its own error.
  page.whole<storage::StoredSession>({{"status", R"("open" | "closed" | "interrupted")"}});
  page.whole<storage::SessionCatalogEntry>();
  page.whole<storage::SessionPage>();
  page.sparse<storage::SessionFilters>({{"origin", R"("all" | "own" | "imported")"}});
  page.whole<storage::SessionQuery>({{"sort", R"("newest" | "oldest")"}});
  page.whole<share::ImportedSession>();
}

// How the driver's laps with one car on one track developed.
void declare_progress(json::TypeScript& page) {
  page.whole<storage::LapTimeFigures>();
  page.whole<storage::SessionProgress>();
  page.whole<storage::ProgressLap>();
  page.whole<storage::CornerDefinition>();
  page.whole<storage::CornerResult>();
  page.whole<storage::SessionCorners>();
  page.whole<storage::CornerProgress>();
  // For a combination whose game is unknown the page sends an empty game, and shows the refusal.
  page.whole<storage::ProgressQuery>({{"game_id", "string"}});
}

// A session's laps in runs between visits to the pits.
void declare_stints(json::TypeScript& page) {
  page.enumeration<storage::StintBoundary>("StintBoundary");
  page.enumeration<storage::LapExclusion>("LapExclusion");
  page.whole<storage::StintLap>();
  page.whole<storage::Stint>();
  page.whole<storage::SessionStints>();
}

// The driver's saved setups, and two sessions' setups compared.
void declare_setups(json::TypeScript& page) {
  page.whole<storage::SetupParameter>();
  page.whole<storage::SavedSetup>();
  page.whole<storage::SessionSetup>();
  page.whole<storage::SetupDraft>();
  page.whole<storage::SetupPatch>();
  page.whole<storage::SetupCompareQuery>();
  page.whole<storage::ComparedLap>();
  page.whole<storage::SetupPace>();
  page.whole<storage::SetupSide>();
  page.whole<storage::ParameterDifference>();
  page.whole<storage::SetupComparison>();
  page.whole<storage::ComparisonCandidate>();
  page.whole<storage::ComparisonCandidates>();
}

// What is installed of the circuits, the game's pack and the world circuits, and the drawing of a
// circuit that the page lays under a driven line.
void declare_tracks(json::TypeScript& page) {
  page.enumeration<track::MapQuality>("MapQuality");
  page.named<track::StoredPoint>("Point");
  page.named<track::SurfaceMark>("SurfaceMark");
  page.enumeration<track::BoardSource>("BoardSource");
  page.whole<track::PackLabel>();
  page.whole<track::PackSummary>();
  page.whole<track::PackRefreshResult>();
  page.whole<track::BrakingBoard>();
  page.whole<track::TrackMap>();
  page.whole<bridge::CatalogLayout>();
  page.whole<bridge::CatalogCircuit>();
  page.whole<bridge::TrackCatalog>();
  page.whole<bridge::WorldSummary>();
}

// A lap as the store keeps it, the laps that the driver named, and a few laps side by side.
void declare_laps(json::TypeScript& page) {
  page.whole<games::SetupItem>();
  page.whole<session::LapSummary>();
  page.whole<storage::SavedReference>();
  page.enumeration<storage::MultiLapAlignment>("Alignment");
  page.whole<storage::LapSelection>();
  page.whole<storage::MultiLapQuery>();
  page.whole<storage::AlignedLap>();
  page.whole<storage::MultiLapView>();
}

// What a finished lap's analysis found, and two laps compared corner by corner.
void declare_analysis(json::TypeScript& page) {
  page.whole<analysis::BrakeZone>();
  page.whole<analysis::Wheel>();
  page.whole<analysis::EngineSummary>();
  page.whole<analysis::Aids>();
  page.whole<analysis::Dynamics>();
  page.whole<analysis::LapAnalysis>();
  page.whole<analysis::ZoneFigures>();
  page.whole<analysis::ZonePair>();
  page.whole<analysis::ComparisonPoint>();
  page.whole<analysis::LapComparison>();
  page.whole<storage::FuelReading>();
  page.whole<storage::ComparisonSide>();
  page.whole<storage::StoredLapComparison>();
}

// Where, over a session's laps, the driver loses time, and what would help.
void declare_report(json::TypeScript& page) {
  page.enumeration<analysis::MissingInput>("MissingInput");
  page.whole<analysis::LapLoss>();
  page.whole<analysis::ReportZone>();
  page.whole<analysis::Finding>();
  page.whole<analysis::CoachingReport>();
}

// The exercises that the driver chose to practise from a session's report.
void declare_training(json::TypeScript& page) {
  page.enumeration<training::GoalState>("GoalState");
  page.whole<training::GoalSource>();
  page.whole<training::TrainingGoal>();
  page.whole<training::CreateGoal>();
}

// A race's time line and the latest standings seen, as the store keeps them.
void declare_race_history(json::TypeScript& page) {
  page.enumeration<session::SessionEventKind>("SessionEventKind");
  page.whole<session::SessionEvent>();
  // Live standings leave out a position that the game did not give; a race history names it null.
  page.whole<games::CarStanding>(
      {{"lap_fraction", "number | null"}, {"x", "number | null"}, {"z", "number | null"}});
  page.whole<session::RaceObservation>();
  page.whole<storage::RaceHistory>();
}

// The laps waiting for the page to submit them to the online ranking.
void declare_ranking(json::TypeScript& page) {
  page.whole<storage::LapRankingRecord>();
}

// What a backup archive holds.
void declare_backups(json::TypeScript& page) {
  page.whole<backup::BackupCounts>();
}

// What the program tells of itself, of the screens it may fill and of its overlay over the game.
void declare_information(json::TypeScript& page) {
  page.whole<bridge::ProtocolSupport>();
  page.whole<bridge::AppInfo>();
  page.whole<bridge::StorageInfo>();
  page.whole<native::MonitorEntry>();
  page.whole<native::OverlayWindowState>();
  page.whole<overlay::OverlayServerAddress>();
}

// The words of the engineer link's failures, which the page says in the driver's language.
void declare_link(json::TypeScript& page) {
  page.enumeration<remote::LinkError>("LinkError");
}

// How far the speech model, which is fetched on the driver's request, has come.
void declare_speech_model(json::TypeScript& page) {
  page.enumeration<max::ModelState>("ModelState");
  page.whole<max::ModelStatusReply>();
}

// Where an update of the program stands.
void declare_update(json::TypeScript& page) {
  page.enumeration<shell::UpdatePhase>("UpdatePhase");
  page.enumeration<shell::UnsupportedReason>("UnsupportedReason");
  page.enumeration<shell::UpdateErrorCode>("UpdateErrorCode");
  page.enumeration<shell::UpdateBlocker>("UpdateBlocker");
  page.whole<shell::AvailableUpdate>();
  page.whole<shell::UpdateError>();
  page.whole<shell::UpdateStatus>();
}

}  // namespace

Result<std::string> page_declarations() {
  json::TypeScript page;
  page.constant("PANE_PAGES", native::pane_pages);
  declare_live(page);
  declare_engine_settings(page);
  declare_sessions(page);
  declare_engine_status(page);
  declare_live_session(page);
  declare_progress(page);
  declare_stints(page);
  declare_setups(page);
  declare_laps(page);
  declare_analysis(page);
  declare_report(page);
  declare_training(page);
  declare_race_history(page);
  declare_tracks(page);
  declare_ranking(page);
  declare_backups(page);
  declare_information(page);
  declare_link(page);
  declare_speech_model(page);
  declare_update(page);
  return std::string(heading) + TRY(page.text());
}

}  // namespace corvane::application
