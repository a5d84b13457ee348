/*
 * Builds small archives on disk, breaks them in one chosen way and checks which error
 * open_archive() gives. A manifest edit makes the archive's own claims wrong, while byte edits on
 * the finished file reach what a manifest cannot express, such as header fields. The remaining
 * tests pin what must still be accepted: other spellings of IDs and digests, and an end record
 * that is merely part of a file's data. Byte edits find their place through
 * central_header_offset() or by counting back from the end of the file.
 */
#include "backup/archive/validation.h"

#include <random>

#include <gtest/gtest.h>

#include "backup/archive/content_checks.h"
#include "backup/archive/zip_format.h"
#include "backup/archive/zip_structure.h"
#include "backup/testing/sample_archive.h"
#include "base/compression.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"

namespace corvane::backup {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using corvane::testing::TempFolder;
using testing::central_header_offset;
using testing::file_bytes;
using testing::put_file_bytes;
using testing::random_text;
using testing::SampleFile;
using testing::write_sample_archive;

// The database and the recording hold random text, so an accepted archive says nothing about
// whether its database can be opened. The metadata of version 17 carries an extra field, `later`,
// which must not lead to a refusal.
std::vector<SampleFile> profile() {
  return {
      {"dashboard.bak2", R"({"old":true})"},
      {"dashboard.json", R"({"widgets":[]})"},
      {"gt7.db", random_text(5000, 1)},
      {"recordings/2025/race.gt7rec", random_text(3000, 2)},
      {"settings.bak5", R"({"units":"imperial"})"},
      {"settings.json", R"({"units":"metric"})"},
      {"training.json", R"({"version":1,"goals":[]})"},
      {"versions/17.json", "{}"},
      {"versions/17.meta", R"({"id":"17","at":17,"label":"","bytes":2,"later":1})"},
  };
}

class ValidationTest : public ::testing::Test {
 protected:
  std::string open_error() { return error_of(open_archive(path_)); }

  TempFolder folder_;
  // Built from folder_, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  Path path_ = folder_ / "backup.gt7backup";
};

TEST_F(ValidationTest, AcceptsAnIntactArchive) {
  write_sample_archive(path_, profile());
  ValidatedArchive archive = must(open_archive(path_));
  EXPECT_EQ(archive.manifest.app_version, "0.7.0");
  EXPECT_EQ(archive.manifest.counts.dashboards, 1U);
  EXPECT_EQ(archive.manifest.counts.versions, 1U);
  EXPECT_TRUE(archive.manifest.counts.settings);
  EXPECT_EQ(archive.inventory.size(), profile().size());
  // The manifest is entry 0 and the files follow in the order of profile(), which makes gt7.db the
  // fourth entry. The edits below rely on the same order when they address the first sample file
  // as entry 1.
  EXPECT_EQ(archive.zip.find("gt7.db"), 3U);
}

TEST_F(ValidationTest, AcceptsUpperCaseDigestsAndEveryIdForm) {
  write_sample_archive(path_, profile(), [](BackupManifest& manifest) {
    // Braces and capitals together: the ID need not be in one fixed spelling to be accepted.
    manifest.id = "{6F9619FF-8B86-4D11-B42D-00C04FC964FF}";
    for (BackupEntry& entry : manifest.files) {
      for (char& c : entry.sha256) {
        // toupper() is undefined for negative values other than EOF, which a plain char can hold;
        // hence the cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
  });
  EXPECT_TRUE(open_archive(path_)) << open_error();
}

// Each archive is refused with its own text; the validation writes nothing at all.
TEST_F(ValidationTest, RefusesHostileArchives) {
  using Edit = std::function<void(BackupManifest&)>;
  using Damage = std::function<void(Bytes&)>;
  // The returned lambda captures by copy, since it runs after `path` and `size` are gone. In
  // "longer than declared" the manifest and the central header both claim 3 bytes for the six of
  // "abcdef", so the two agree and only decompressing the data shows the excess.
  const auto set_size = [](std::string path, uint64_t size) {
    return [=](BackupManifest& manifest) {
      for (BackupEntry& entry : manifest.files) {
        if (entry.path == path) {
          entry.size = size;
        }
      }
    };
  };
  // One byte over the limit. The pack is gzipped before it goes into the ZIP, so the entry's own
  // size and ratio stay small and only expanding the pack itself reveals its length.
  const std::string big_pack(max_track_pack_bytes + 1, ' ');
  // `edit` changes the manifest for the archive that is written, and `damage` changes the bytes of
  // the finished file. `error` is only the start of the expected text, so an entry that ends in a
  // colon and a space leaves the detail open.
  const struct {
    std::string name;
    std::vector<SampleFile> files;
    Edit edit;
    Damage damage;
    std::string error;
  } cases[] = {
      {"escaping path",
       {{"tracks/../gt7.db", "x"}},
       {},
       {},
       "unsafe archive path: tracks/../gt7.db"},
      {"unknown name",
       {{"gt7.db-wal", "x"}},
       {},
       {},
       "archive path is not an allowlisted app-data name: gt7.db-wal"},
      {"symbolic link",
       {{"settings.json", "{}"}},
       {},
       [](Bytes& bytes) {
         // Offset 38 of a central header holds the external attributes, whose upper 16 bits are
         // the Unix mode. Octal 0120777 is 0xA1FF, and masked with 0xF000 it gives 0xA000, the
         // type of a symbolic link.
         store_le<uint32_t>(bytes, central_header_offset(bytes, 1) + 38, 0120777U << 16);
       },
       "symbolic links are not allowed in backups"},
      {"trailing byte",
       {{"settings.json", "{}"}},
       {},
       [](Bytes& bytes) { bytes.push_back(0); },
       "ZIP comments or trailing bytes are not supported"},
      {"comment",
       {{"settings.json", "{}"}},
       {},
       [](Bytes& bytes) {
         // The last two bytes of the end record are the comment length. Setting it to 1 and adding
         // one byte makes a well-formed comment, so the refusal is not due to a wrong length.
         store_le<uint16_t>(bytes, bytes.size() - 2, 1);
         bytes.push_back('!');
       },
       "ZIP comments or trailing bytes are not supported"},
      {"wrong digest",
       {{"settings.json", "{}"}},
       [](BackupManifest& manifest) { manifest.files[0].sha256 = std::string(64, '0'); },
       {},
       "SHA-256 mismatch for settings.json"},
      {"bad digest text",
       {{"settings.json", "{}"}},
       [](BackupManifest& manifest) { manifest.files[0].sha256 = std::string(64, 'g'); },
       {},
       "invalid SHA-256 for settings.json"},
      {"longer than declared",
       {{"gt7.db", "abcdef"}},
       set_size("gt7.db", 3),
       [](Bytes& bytes) { store_le<uint32_t>(bytes, central_header_offset(bytes, 1) + 24, 3); },
       "ZIP entry expands beyond declared size"},
      {"pack over 32 MiB",
       {{"track-packs/gt7.json.gz", std::string(as_text(gzip(as_bytes(big_pack))))}},
       {},
       {},
       "expanded track pack exceeds 32 MiB: track-packs/gt7.json.gz"},
      {"pack not UTF-8",
       {{"track-packs/f1.json.gz", std::string(as_text(gzip(as_bytes(std::string("{\xff}")))))}},
       {},
       {},
       "track pack is not UTF-8: track-packs/f1.json.gz"},
      {"later world pack",
       {{"track-packs/world.json.gz",
         R"({"format":"kelvra-world-tracks","version":2,"built":"","tracks":[]})"}},
       {},
       {},
       "unsupported world pack format/version: track-packs/world.json.gz"},
      {"case twins",
       {{"settings.json", "{}"}, {"Settings.json", "{}"}},
       {},
       {},
       "duplicate case-insensitive archive path: Settings.json"},
      {"missing from inventory",
       {{"settings.json", "{}"}},
       [](BackupManifest& manifest) { manifest.files.clear(); },
       {},
       "manifest inventory does not match archive entries"},
      {"renamed in inventory",
       {{"settings.json", "{}"}},
       [](BackupManifest& manifest) { manifest.files[0].path = "dashboard.json"; },
       {},
       "manifest entry is missing from ZIP: dashboard.json"},
      {"size mismatch",
       {{"settings.json", "{}"}},
       set_size("settings.json", 3),
       {},
       "manifest size mismatch for settings.json"},
      {"inventories itself",
       {{"settings.json", "{}"}},
       [](BackupManifest& manifest) { manifest.files[0].path = "manifest.json"; },
       {},
       "manifest must not inventory itself"},
      {"foreign format",
       {},
       [](BackupManifest& manifest) { manifest.format = "other"; },
       {},
       "unknown backup format"},
      {"later version",
       {},
       [](BackupManifest& manifest) { manifest.version = 2; },
       {},
       "unsupported backup format version 2"},
      {"bad id",
       {},
       [](BackupManifest& manifest) { manifest.id = "../x"; },
       {},
       "invalid backup ID"},
      {"old schema",
       {},
       [](BackupManifest& manifest) { manifest.schema_version = 3; },
       {},
       "unsupported database schema 3"},
      {"broken dashboard copy",
       {{"dashboard-f1.bak2", "{"}},
       {},
       {},
       "invalid JSON document dashboard-f1.bak2: "},
      {"short track",
       {{"tracks/monza.json", R"({"schema":1,"id":"monza","points":[]})"}},
       {},
       {},
       "invalid track file tracks/monza.json: "},
      {"too many goals",
       {{"training.json", R"({"version":2,"goals":[]})"}},
       {},
       {},
       "invalid training data in backup: unsupported or invalid training data"},
      {"bad metadata",
       {{"versions/1.meta", R"({"id":"1","at":-1,"label":"","bytes":0})"}},
       {},
       {},
       "invalid version metadata versions/1.meta: "},
      {"damaged CRC",
       {{"gt7.db", "abc"}},
       {},
       [](Bytes& bytes) {
         // Offset 16 of a central header holds the CRC-32. Flipping one bit of the stored value
         // makes it differ for certain, while the data and its SHA-256 stay right.
         const size_t at = central_header_offset(bytes, 1) + 16;
         store_le<uint32_t>(bytes, at, load_le<uint32_t>(bytes, at) ^ 1);
       },
       "corrupt ZIP entry: CRC-32 mismatch"},
  };
  for (const auto& c : cases) {
    // Every case writes to the same path, so an archive never outlives its case and the count
    // after the loop can be 1.
    write_sample_archive(path_, c.files, c.edit);
    if (c.damage) {
      Bytes bytes = file_bytes(path_);
      c.damage(bytes);
      put_file_bytes(path_, bytes);
    }
    const std::string error = open_error();
    EXPECT_TRUE(error.starts_with(c.error)) << c.name << ": " << error;
  }
  // The one file is the archive itself: no refusal left an extracted or temporary file beside it.
  EXPECT_EQ(list_folder(folder_.path()).size(), 1U);
}

TEST_F(ValidationTest, RefusesFilesTooShortOrMissing) {
  EXPECT_TRUE(open_error().starts_with("cannot open backup: "));
  // One byte less than the 22 of an end record. The text comes without a detail after a colon, so
  // it is the structure check that refuses, before the ZIP reader is opened.
  put_file_bytes(path_, Bytes(21, 0));
  EXPECT_EQ(open_error(), "invalid or truncated ZIP archive");
}

// Deflate keeps random bytes as they are, so an end record hidden in an entry's content reaches
// the file unchanged. Inside the data of a listed entry it is content, not structure.
TEST_F(ValidationTest, PassesOverEndRecordsInsideEntryData) {
  std::string content = random_text(2000, 3);
  Bytes record;
  // A complete end record without a comment. It claims 20,000 entries in a directory of 46 bytes,
  // the size of a single central header, at offset 0.
  append_le<uint32_t>(record, zip::end_record_signature);
  append_le<uint16_t>(record, 0);
  append_le<uint16_t>(record, 0);
  append_le<uint16_t>(record, 20'000);
  append_le<uint16_t>(record, 20'000);
  append_le<uint32_t>(record, 46);
  append_le<uint32_t>(record, 0);
  append_le<uint16_t>(record, 0);
  // Replaces as many bytes as it inserts, so the content keeps its 2,000 bytes.
  content.replace(1000, record.size(), as_text(record));
  write_sample_archive(path_, {{"recordings/a.gt7rec", content}});
  EXPECT_TRUE(open_archive(path_)) << open_error();

  File file = must(File::open(path_));
  const uint64_t size = must(file.size());
  // The same file, with the position of its real end record but an empty last argument: now the
  // hidden record is taken for a directory and refused for its count. This proves that the record
  // did reach the file intact, and that the acceptance above was not for want of one.
  EXPECT_EQ(error_of(check_fallback_directories(file, size, size - zip::end_record_size, {})),
            "fallback ZIP directory exceeds the allowed raw entry count");
}

TEST_F(ValidationTest, HoldsEntryAndDirectoryLimitsInclusive) {
  write_sample_archive(path_, {{"settings.json", "{}"}});
  Bytes bytes = file_bytes(path_);
  const size_t end = bytes.size() - zip::end_record_size;
  // Offsets 8 and 10 of the end record are the entry counts for this disk and for the whole
  // archive. The reader would complain that the directory is too small for 10,001 entries, so this
  // text shows that the structure check refuses the count first.
  store_le<uint16_t>(bytes, end + 8, 10'001);
  store_le<uint16_t>(bytes, end + 10, 10'001);
  put_file_bytes(path_, bytes);
  EXPECT_EQ(open_error(), "backup entry count is outside allowed limits");
  store_le<uint16_t>(bytes, end + 8, 2);
  // The archive really has 2 entries. A total of 3 means that one would lie on another disk.
  store_le<uint16_t>(bytes, end + 10, 3);
  put_file_bytes(path_, bytes);
  EXPECT_EQ(open_error(), "multi-disk ZIP archives are not supported");
  // The edits build on each other in `bytes`, so the counts must be right again before the offset
  // is tested alone.
  store_le<uint16_t>(bytes, end + 8, 2);
  store_le<uint16_t>(bytes, end + 10, 2);
  // Offset 16 is where the directory starts. Moved to the start of the end record, a directory of
  // any length would run into that record.
  store_le<uint32_t>(bytes, end + 16, static_cast<uint32_t>(end));
  put_file_bytes(path_, bytes);
  EXPECT_EQ(open_error(), "invalid ZIP central directory bounds");
}

}  // namespace
}  // namespace corvane::backup
