#pragma once

#include <mutex>
#include <set>
#include <string>

#include "bridge/method.h"
#include "platform/platform.h"

namespace corvane::native {

// The page's way to files outside the app's data folder. It may name only files that the user has
// picked in a dialog during this run, in exactly that spelling, and a file picked for reading is
// not thereby writable. Methods wait for the dialog or the disk, so none is for the main thread.
class FileAccess {
 public:
  FileAccess(platform::Platform& platform, Path data_dir)
      : platform_(platform), data_dir_(std::move(data_dir)) {}

  // The rows of pick_open_path, open_recording, read_text_file, write_text_file and
  // save_text_file, and their answers.
  static const bridge::MethodGroup methods;
  struct Answers;

  // Refuses an `engine_command` whose command names a file that was not granted. A command that
  // does not read passes, to be refused by the bridge.
  Status check_engine_command_paths(const json::Value& params) const;

 private:
  class Grants {
   public:
    void add(std::string path);
    bool has(const std::string& path) const;

   private:
    mutable std::mutex mutex_;
    std::set<std::string> paths_;
  };

  bridge::Reply pick_for_reading(const platform::FileDialog& dialog);
  bridge::Reply read_text_file(const std::string& path) const;
  bridge::Reply write_text_file(const std::string& path, std::string_view content) const;
  bridge::Reply save_text_file(const json::Value& params);

  platform::Platform& platform_;
  const Path data_dir_;
  Grants read_grants_;
  Grants write_grants_;
};

}  // namespace corvane::native
