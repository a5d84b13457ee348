#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backup/archive/format.h"
#include "base/file.h"

namespace corvane::backup::testing {

struct SampleFile {
  std::string path;
  std::string content;
};

// Writes an archive as the export does: the manifest first (with the digests and sizes of
// `files`, then changed by `edit`), then the files in the order given. Throws on failure.
void write_sample_archive(const Path& path, const std::vector<SampleFile>& files,
                          const std::function<void(BackupManifest&)>& edit = {});

// Saves training goals with one goal that points at lap 1 of session "s".
void save_goal_on_lap_one(const Path& data_dir);

// A manifest id that the validation accepts.
inline constexpr std::string_view sample_id = "6f9619ff-8b86-4d11-b42d-00c04fc964ff";

// Bytes that do not compress, the same for the same seed.
std::string random_text(size_t size, uint32_t seed);

// The file's bytes, for tests that damage an archive by hand.
Bytes file_bytes(const Path& path);
void put_file_bytes(const Path& path, ByteView bytes);

// The offset of the central directory header of entry `index`, walking from the end record.
size_t central_header_offset(ByteView archive, size_t index);

}  // namespace corvane::backup::testing
