// Track files that could not be written, kept until a later attempt writes them.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/result.h"

namespace corvane::track {

// Writes the text of a track file whole, through the temporary file beside it: the file's name
// with the extension "json.tmp".
Status write_track_text(const Path& file, std::string_view text);

// The latest text of each track file that could not be written: the disk was full, or the folder
// could not be written. It waits there until an attempt writes it.
//
// The thread that changes a library and the thread that tries again share one, so every write
// that may have to wait, and every removal, goes through it, one at a time: a text that waited
// never lands over a newer one, nor brings back a track that was deleted meanwhile.
class UnsavedTracks {
 public:
  // When the write fails, the text waits in place of any that waited for the file; when it
  // succeeds, that one is forgotten.
  Status write(const Path& file, std::string text);

  // Removes the file and whatever waited for it.
  Status remove(const Path& file);

  // One more attempt at each file that waits. Those written are forgotten; the others keep
  // waiting without another word in the log.
  void write_again();

  // By file, the texts that wait for the files in `folder`.
  std::map<Path, std::string> waiting_in(const Path& folder) const;

  size_t count() const;

  // For tracks deleted with the rest of the data.
  void forget_all();

 private:
  mutable std::mutex mutex_;
  std::map<Path, std::string> waiting_;
};

}  // namespace corvane::track
