#pragma once

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/descriptor.h"
#include "base/result.h"

// Files and folders without exceptions. Errors are the texts of os_error_text().
namespace corvane {

namespace fs = std::filesystem;
using Path = fs::path;

// An open file, unbuffered.
class File {
 public:
  static constexpr int default_mode = 0666;

  // Opening never waits for a writer, a reader or a device, so that whatever stands at a path of
  // the data folder cannot hold a thread for good: the openers for reading take a plain file
  // only, and those for writing refuse a pipe or a socket, where nobody may be at the other end
  // (a device such as /dev/full is written as a file). Both refusals are `not_a_regular_file`.
  static Result<File> open(const Path& path);
  // For syncing a folder after a rename.
  static Result<File> open_folder(const Path& path);
  // Creates the file or empties it.
  static Result<File> create(const Path& path, int mode = default_mode);
  // Fails when the name is taken, also by a symbolic link.
  static Result<File> create_new(const Path& path, int mode = default_mode);
  // Creates the file if need be; every write goes to its end.
  static Result<File> append(const Path& path);

  // Fills the buffer unless the file ends first; gives the number of bytes read.
  Result<size_t> read(std::span<uint8_t> buffer);
  // Writes everything or fails.
  Status write(ByteView bytes);
  Status write(std::string_view text) { return write(as_bytes(text)); }
  Status seek(uint64_t offset);
  Status sync();
  Result<uint64_t> size() const;

  int descriptor() const { return descriptor_.get(); }

 private:
  explicit File(Descriptor descriptor) : descriptor_(std::move(descriptor)) {}
  enum class Kinds { plain_file, writable, folder };
  static bool accepts(Kinds kinds, unsigned mode);
  static Result<File> open_with(const Path& path, int flags, int mode, Kinds kinds);

  Descriptor descriptor_;
};

// The error of opening a pipe, a device, a socket or a folder to read, or a pipe or a socket to
// write.
inline constexpr std::string_view not_a_regular_file = "not a regular file";

// The error of read_file() for a file longer than its limit.
inline constexpr std::string_view file_too_large = "file is too large";

Result<std::string> read_file(const Path& path,
                              size_t max_bytes = std::numeric_limits<size_t>::max());

// Writes in place. Anything that a crash must not damage goes through replace_file().
Status write_file(const Path& path, std::string_view content);

// Replaces a file whole: the content is written to `temporary`, synced, and renamed over `path`,
// so that a reader or a crash meets the old file or the new one. Calls for one path take turns.
Status replace_file(const Path& path, const Path& temporary, std::string_view content,
                    int mode = File::default_mode);

// Renames, and syncs the folder so that the new name survives a power cut.
Status rename_file(const Path& from, const Path& to);

// Creates the missing parents too.
Status create_folder(const Path& path);

// What is not there counts as removed.
Status remove_file(const Path& path);
Status remove_folder(const Path& path);

// The entries of a folder in byte order of their names; none when it cannot be read.
std::vector<Path> list_folder(const Path& path);

// These follow symbolic links, and answer false when they cannot tell.
bool path_exists(const Path& path);
bool is_file(const Path& path);
bool is_folder(const Path& path);

// with_extension("a/b.json", "json.tmp") is "a/b.json.tmp".
inline Path with_extension(Path path, std::string_view extension) {
  return path.replace_extension(extension);
}

}  // namespace corvane
