/*
 * Builds archives and small pieces of a profile for the backup tests. write_sample_archive derives
 * a manifest from the given files, lets the caller alter it and then writes both, so an archive
 * can be made whose manifest disagrees with its contents. The byte helpers let a test load an
 * archive, find a header in it and write it back changed.
 */
#include "backup/testing/sample_archive.h"

#include <random>

#include "backup/archive/zip_format.h"
#include "backup/archive/zip_writer.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "base/testing/results.h"
#include "training/document.h"

namespace corvane::backup::testing {

std::string random_text(size_t size, uint32_t seed) {
  std::mt19937 generator(seed);
  std::string text(size, '\0');
  for (char& c : text) {
    // The cast keeps the low 8 bits of each 32-bit number. The standard fixes the generator's
    // sequence, so a seed gives the same text on every platform.
    c = static_cast<char>(generator());
  }
  return text;
}

using corvane::testing::must;

void write_sample_archive(const Path& path, const std::vector<SampleFile>& files,
                          const std::function<void(BackupManifest&)>& edit) {
  BackupManifest manifest;
  manifest.id = sample_id;
  manifest.created_ms = 1'700'000'000'000;
  manifest.app_version = "0.7.0";
  for (const SampleFile& file : files) {
    manifest.files.push_back(
        {file.path, file.content.size(), to_hex(sha256(as_bytes(file.content)))});
  }
  count_files(manifest);
  // The edit runs last, after sizes, digests and counts are filled in, so nothing overwrites what
  // it changes.
  if (edit) {
    edit(manifest);
  }
  ZipWriter writer(must(File::create(path)), deflate_level);
  must(writer.add_bytes(manifest_name, as_bytes(manifest.serialize())));
  for (const SampleFile& file : files) {
    must(writer.add_bytes(file.path, as_bytes(file.content)));
  }
  must(writer.finish());
}

Bytes file_bytes(const Path& path) {
  const std::string text = must(read_file(path));
  return Bytes(text.begin(), text.end());
}

void put_file_bytes(const Path& path, ByteView bytes) {
  must(write_file(path, as_text(bytes)));
}

size_t central_header_offset(ByteView archive, size_t index) {
  // The end record is taken from the very end of the archive, so the archive must not have a
  // trailing comment. Its field at offset 16 holds the start of the central directory.
  const ByteView end = archive.last(zip::end_record_size);
  size_t at = load_le<uint32_t>(end, 16);
  for (size_t i = 0; i < index; ++i) {
    // Each header is followed by its name, extra field and comment, whose lengths stand at offsets
    // 28, 30 and 32. With a 13-byte name and nothing else, the next header is 46 + 13 = 59 bytes
    // on.
    at += zip::central_header_size + load_le<uint16_t>(archive, at + 28) +
          load_le<uint16_t>(archive, at + 30) + load_le<uint16_t>(archive, at + 32);
  }
  return at;
}

void save_goal_on_lap_one(const Path& data_dir) {
  training::TrainingGoal goal;
  goal.id = "g";
  goal.zone = 2;
  goal.exercise = "brakeLater";
  // The lap number and its time of 90000 match the first lap that the restore tests add to session
  // "s".
  goal.source = {"s", "lap1", 1, 90000, 0.5};
  must(training::save_training(data_dir, {1, {goal}}));
}

}  // namespace corvane::backup::testing
