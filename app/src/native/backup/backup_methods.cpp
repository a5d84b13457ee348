/*
 * Answers the page's backup requests through a table of rows, each leading to a function in
 * Answers that checks for following and passes the parameters to a private method. Parameters are
 * decoded first, so a malformed request fails before a dialog opens or a held preview is taken.
 * Preview and restore meet in previews_, where a token stands for a staged archive. Export and
 * restore work between begin_data_operation and end_data_operation, and the end has to be reached
 * on failure too.
 */
#include "native/backup/backup_methods.h"

#include <array>

#include "backup/archive/export.h"
#include "backup/archive/preview.h"
#include "backup/archive/temp_files.h"
#include "backup/restore/restore.h"
#include "base/json.h"
#include "bridge/method_policy.h"
#include "engine/engine.h"

namespace corvane::native::backup {
namespace {

using bridge::Reply;

struct ExportParams {
  bool include_recordings = false;
};
JSON_RECORD(ExportParams, (include_recordings), refuse_unknown)

struct EmptyParams {};
JSON_RECORD(EmptyParams, (), refuse_unknown)

struct TokenParams {
  std::string token;
};
JSON_RECORD(TokenParams, (token), refuse_unknown)

// Named as the page knows it: the reader's errors name the record.
struct Options {
  bool settings = false;
  bool dashboards = false;
};
JSON_RECORD(Options, (settings, dashboards), defaulted("*"), refuse_unknown)

struct RestoreParams {
  std::string token;
  Options options;
};
JSON_RECORD(RestoreParams, (token, options), refuse_unknown)

constexpr std::string_view filter_name = "Corvane backup";
// Given without its dot; default_name ends in the same extension, so the two change together.
constexpr std::string_view extension = "gt7backup";
constexpr std::string_view default_name = "Corvane.gt7backup";

// The summary as the page reads it: the manifest, the conflicts, the warnings, then the damaged
// documents that an export left out.
json::Raw summary_json(const corvane::backup::BackupSummary& summary) {
  // Names and values alternate. Export and preview both answer with this object under "preview",
  // so a change here reaches both.
  return json::object("manifest", summary.manifest, "conflictingSessions",
                      summary.conflicting_sessions, "warnings", summary.warnings, "leftOut",
                      summary.left_out);
}

}  // namespace

BackupMethods::BackupMethods(shell::Shell& shell, Path cache_dir)
    : shell_(shell), cache_dir_(std::move(cache_dir)) {}

// Holds only for the moment of the call, so the methods ask again after a dialog or other long
// step.
Status BackupMethods::check_not_following() const {
  if (shell_.is_following()) {
    return fail(std::string(shell::backup_while_following));
  }
  return {};
}

// Following may have begun after the shell's own check let the request through.
struct BackupMethods::Answers {
  // Being nested in BackupMethods, these may call its private methods; being static, with the
  // instance passed in, they can stand in the constexpr rows.
  static Reply export_backup(BackupMethods& backups, const bridge::WindowCall& call) {
    TRY(backups.check_not_following());
    return backups.export_backup(call.params);
  }
  static Reply preview_backup(BackupMethods& backups, const bridge::WindowCall& call) {
    TRY(backups.check_not_following());
    return backups.preview_backup(call.params);
  }
  static Reply restore_backup(BackupMethods& backups, const bridge::WindowCall& call) {
    TRY(backups.check_not_following());
    return backups.restore_backup(call.params);
  }
  static Reply discard_backup(BackupMethods& backups, const bridge::WindowCall& call) {
    TRY(backups.check_not_following());
    return backups.discard_backup(call.params);
  }
};

Reply BackupMethods::export_backup(const json::Value& params) {
  const auto request = TRY(json::from_value<ExportParams>(params));
  const std::optional<Path> chosen = shell_.platform.pick_file({
      .mode = platform::FileDialog::Mode::save,
      .filter_name = std::string(filter_name),
      .extension = std::string(extension),
      .default_name = std::string(default_name),
  });
  // Closing the dialog is no error: the page gets "saved" as false, and no data operation has
  // begun.
  if (!chosen) {
    return json::object("saved", false);
  }
  // The dialog may have stayed open for long, so following is checked again before any data is
  // read.
  TRY(check_not_following());
  TRY(shell_.begin_data_operation());
  // TRY returns from the function around it. Inside this lambda a failed step leaves only the
  // lambda, so end_data_operation below still runs; the staging folder object is also gone by
  // then.
  Reply reply = [&]() -> Reply {
    const StagingDir staging = TRY(make_staging_dir(cache_dir_));
    const auto summary = TRY(corvane::backup::export_archive(shell_.data_dir, staging.archive(),
                                                             request.include_recordings));
    // The chosen file is touched only once the archive is complete, so a failed export_archive
    // leaves it as it was.
    TRY(corvane::backup::copy_to_destination(staging.archive(), *chosen));
    return json::object("saved", true, "preview", summary_json(summary));
  }();
  shell_.end_data_operation();
  return reply;
}

Reply BackupMethods::preview_backup(const json::Value& params) {
  TRY(json::from_value<EmptyParams>(params));
  const std::optional<Path> chosen = shell_.platform.pick_file({
      .mode = platform::FileDialog::Mode::open,
      .filter_name = std::string(filter_name),
      .extension = std::string(extension),
  });
  if (!chosen) {
    return bridge::null_reply();
  }
  TRY(check_not_following());
  // Not const, since the table takes it over below. The inspection here and the later restore both
  // read the staged archive, not the chosen path.
  StagingDir staging = TRY(stage_archive(cache_dir_, *chosen));
  const auto summary = TRY(corvane::backup::inspect_archive(shell_.data_dir, staging.archive()));
  // A preview taken while following would be held for the driver's data.
  TRY(check_not_following());
  const std::string token = TRY(previews_.register_preview(std::move(staging)));
  return json::object("token", token, "preview", summary_json(summary));
}

Reply BackupMethods::restore_backup(const json::Value& params) {
  const auto request = TRY(json::from_value<RestoreParams>(params));
  // Taken before the checks below, so a refusal there uses the preview up too: if
  // begin_data_operation fails, the page needs a new preview and token. Parameters that cannot be
  // decoded fail earlier and leave it held.
  const StagingDir staging = TRY(previews_.take_preview(request.token));
  TRY(check_not_following());
  TRY(shell_.begin_data_operation());
  // A damaged store is replaced by one built anew, while the engine's storage lets go of it.
  const auto replace_store = [this](const std::function<Status()>& replace) {
    // The engine gets a way to send its commands and the step that replaces the store; the outcome
    // goes back to restore_archive.
    return engine::replace_store(
        [this](engine::Command command) { shell_.send_engine_command(std::move(command)); },
        replace);
  };
  const auto restored = corvane::backup::restore_archive(
      shell_.data_dir, staging.archive(),
      {.settings = request.options.settings, .dashboards = request.options.dashboards},
      replace_store);
  // Not wrapped in TRY, which would return with the data operation still open.
  if (!restored) {
    shell_.end_data_operation();
    return fail(restored.error());
  }
  const storage::RestoreReport& report = *restored;
  Reply reply = bridge::reply(report);
  // A successful end hands the report to the shell, while the failed one above passes none.
  shell_.end_data_operation(report);
  return reply;
}

Reply BackupMethods::discard_backup(const json::Value& params) {
  const auto request = TRY(json::from_value<TokenParams>(params));
  // The reply is null either way and does not tell whether the token was held.
  previews_.discard_preview(request.token);
  return bridge::null_reply();
}

namespace {

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::backup;
using Answers = BackupMethods::Answers;

// A new request needs a row here and a function in Answers; to_array counts the rows. All four are
// refused while following and denied to the overlay.
constexpr auto rows = std::to_array<bridge::HostMethod<BackupMethods>>({
    {"backup_export", Answers::export_backup, backup, refused, denied},
    {"backup_preview", Answers::preview_backup, backup, refused, denied},
    {"backup_restore", Answers::restore_backup, backup, refused, denied},
    {"backup_discard", Answers::discard_backup, backup, refused, denied},
});

}  // namespace

// constinit makes the compiler reject a group that needs start-up code, so it is ready before any
// dynamic initialiser in another file runs.
constinit const bridge::MethodGroup BackupMethods::methods = rows;

}  // namespace corvane::native::backup
