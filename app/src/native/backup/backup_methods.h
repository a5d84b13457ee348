#pragma once

#include <string_view>

#include "bridge/method.h"
#include "native/backup/staging.h"
#include "shell/shell.h"

namespace corvane::native::backup {

// The backup request methods: backup_export writes an archive in a staging folder inside a data
// operation and copies it to the file the user chose; backup_preview stages and checks a chosen
// archive and holds it under a token; backup_restore restores a held preview inside a data
// operation, using it up whatever the outcome; backup_discard lets a held preview go. They wait for
// dialogs and the disk, so none is for the main thread, and they take no write permit: the export's
// data operation waits for every permit to be returned.
class BackupMethods {
 public:
  // Stages in `cache_dir`.
  BackupMethods(shell::Shell& shell, Path cache_dir);

  // The rows of the backup methods, and their answers.
  static const bridge::MethodGroup methods;
  struct Answers;

  PreviewTable& previews() { return previews_; }

 private:
  bridge::Reply export_backup(const json::Value& params);
  bridge::Reply preview_backup(const json::Value& params);
  bridge::Reply restore_backup(const json::Value& params);
  bridge::Reply discard_backup(const json::Value& params);
  Status check_not_following() const;

  shell::Shell& shell_;
  const Path cache_dir_;
  PreviewTable previews_;
};

}  // namespace corvane::native::backup
