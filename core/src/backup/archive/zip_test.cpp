/*
 * Runs ZipWriter and ZipReader against each other through a real file in a temporary folder, with
 * one test handing the archive to unzip and zipinfo. The damage tests write a good archive, patch
 * single fields of its central directory in memory, save it and reopen it, so the errors come from
 * a known change. read_entry() is given a size limit and hash_entry() the size the content must
 * have, and the tests pin down both edges.
 */
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "backup/archive/entry_readers.h"
#include "backup/archive/zip_format.h"
#include "backup/archive/zip_reader.h"
#include "backup/archive/zip_writer.h"
#include "backup/testing/sample_archive.h"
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

class ZipTest : public ::testing::Test {
 protected:
  void write(const std::vector<std::pair<std::string, std::string>>& entries) {
    ZipWriter writer(must(File::create(path_)), deflate_level);
    for (const auto& [name, content] : entries) {
      must(writer.add_bytes(name, as_bytes(content)));
    }
    must(writer.finish());
  }

  std::string read_all(ZipReader& zip, size_t index) {
    const Bytes bytes = must(read_entry(zip, index, 1U << 30));
    return std::string(as_text(bytes));
  }

  TempFolder folder_;
  Path path_ = folder_ / "a.zip";
};

TEST_F(ZipTest, ReadsBackWhatItWrote) {
  const std::string noise = random_text(300'000, 1);
  const std::string repeated(1'000'000, 'x');
  write({{"manifest.json", "{}"}, {"empty", ""}, {"noise", noise}, {"repeated", repeated}});
  ZipReader zip = must(ZipReader::open(must(File::open(path_))));
  ASSERT_EQ(zip.entries().size(), 4U);
  EXPECT_EQ(zip.entries()[2].expanded_size, noise.size());
  // A million equal characters must shrink to under 1%, which shows that the content really is
  // compressed.
  EXPECT_LT(zip.entries()[3].compressed_size, 10'000U);
  EXPECT_EQ(read_all(zip, 0), "{}");
  EXPECT_EQ(read_all(zip, 1), "");
  EXPECT_EQ(read_all(zip, 2), noise);
  EXPECT_EQ(read_all(zip, 3), repeated);
  EXPECT_EQ(zip.find("noise"), 2U);
  // Lookup is by exact case, although check_zip_structure() treats such a pair of names as
  // duplicates.
  EXPECT_EQ(zip.find("Noise"), std::nullopt);
  EXPECT_EQ(must(hash_entry(zip, 1, 0)),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(ZipTest, TellsAFailedWriteApartFromAFailedRead) {
  if (!path_exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full to write to";
  }
  // Writes to this device fail for lack of space, and ZipWriter reports trouble with its own
  // output as one fixed text. A missing source file keeps the system's message.
  ZipWriter full(must(File::create("/dev/full")), deflate_level);
  EXPECT_EQ(error_of(full.add_bytes("manifest.json", as_bytes(std::string("{}")))), "i/o error");
  ZipWriter writer(must(File::create(path_)), deflate_level);
  EXPECT_EQ(error_of(writer.add_file("gt7.db", folder_ / "missing", 1)), os_error_text(ENOENT));
}

// The form that other tools must accept: version 4.5, 1980-01-01, mode 0644, ZIP64 local headers.
TEST_F(ZipTest, WritesArchivesThatUnzipAccepts) {
  if (!is_file("/usr/bin/unzip") || !is_file("/usr/bin/zipinfo")) {
    GTEST_SKIP() << "unzip is not installed";
  }
  write({{"manifest.json", "{}"}, {"tracks/a.json", random_text(100'000, 2)}});
  const std::string quoted = "'" + path_.string() + "'";
  EXPECT_EQ(std::system(("unzip -tqq " + quoted).c_str()), 0);
  const std::string listing = (folder_ / "listing").string();
  ASSERT_EQ(std::system(("zipinfo -v " + quoted + " > '" + listing + "'").c_str()), 0);
  const std::string text = must(read_file(listing));
  EXPECT_NE(text.find("minimum software version required to extract:   4.5"), std::string::npos);
  EXPECT_NE(text.find("1980 Jan 1 00:00:00"), std::string::npos) << text;
  EXPECT_NE(text.find("Unix file attributes (100644 octal):"), std::string::npos);
  const Bytes bytes = file_bytes(path_);
  // Offset 28 of the first local header is its extra field length: 4 bytes of id and length plus
  // two 8-byte sizes.
  EXPECT_EQ(load_le<uint16_t>(bytes, 28), 20) << "the local header carries the ZIP64 field";
}

TEST_F(ZipTest, RefusesDamagedEntries) {
  write({{"a", random_text(200'000, 3)}, {"b", std::string(50'000, 'y')}});
  Bytes bytes = file_bytes(path_);
  const size_t b = central_header_offset(bytes, 1);
  // A flipped bit is sure to differ from the true checksum. The directory stays well formed, so
  // open() still succeeds and the damage shows on reading.
  store_le<uint32_t>(bytes, b + 16, load_le<uint32_t>(bytes, b + 16) ^ 1);  // CRC-32
  const size_t a = central_header_offset(bytes, 0);
  store_le<uint32_t>(bytes, a + 24, 1000);  // expanded size
  put_file_bytes(path_, bytes);
  ZipReader zip = must(ZipReader::open(must(File::open(path_))));
  EXPECT_EQ(error_of(hash_entry(zip, 1, 50'000)), "corrupt ZIP entry: CRC-32 mismatch");
  EXPECT_EQ(error_of(hash_entry(zip, 0, 1000)), "ZIP entry expands beyond declared size");
  // The size is wrong by one as well, but the stream checks the CRC-32 before it reports its end,
  // so that error comes first.
  EXPECT_EQ(error_of(hash_entry(zip, 1, 50'001)), "corrupt ZIP entry: CRC-32 mismatch");
  // Entry 0 now declares 1,000 bytes. A limit of 1,000 gets as far as the mismatch with the
  // 200,000 real bytes, while 999 already fails on the limit.
  EXPECT_EQ(error_of(read_entry(zip, 0, 1000)), "truncated ZIP entry");
  EXPECT_EQ(error_of(read_entry(zip, 0, 999)), "ZIP entry exceeds read limit");
}

TEST_F(ZipTest, ReadEntryAndHashEntryHoldTheDeclaredSize) {
  write({{"a", "hello"}});
  ZipReader zip = must(ZipReader::open(must(File::open(path_))));
  EXPECT_EQ(read_all(zip, 0), "hello");
  // The limit is inclusive: 5 bytes fit in 5 but not in 4. The size for hash_entry() must match
  // exactly, so 6 and 4 both fail.
  EXPECT_TRUE(read_entry(zip, 0, 5));
  EXPECT_EQ(error_of(read_entry(zip, 0, 4)), "ZIP entry exceeds read limit");
  EXPECT_EQ(error_of(hash_entry(zip, 0, 6)), "truncated ZIP entry");
  EXPECT_EQ(error_of(hash_entry(zip, 0, 4)), "ZIP entry expands beyond declared size");
}

TEST_F(ZipTest, RefusesEncryptedEntriesAndUnknownMethods) {
  write({{"a", "hello"}, {"b", "world"}});
  Bytes bytes = file_bytes(path_);
  // The patches touch the central headers alone; the local ones still describe plain DEFLATE
  // entries. Opening the archive works, and each entry is refused by itself in open_entry().
  store_le<uint16_t>(bytes, central_header_offset(bytes, 0) + 8, zip::flag_encrypted);
  store_le<uint16_t>(bytes, central_header_offset(bytes, 1) + 10, 14);
  put_file_bytes(path_, bytes);
  ZipReader zip = must(ZipReader::open(must(File::open(path_))));
  EXPECT_EQ(error_of(zip.open_entry(0)), "encrypted entries are not supported");
  EXPECT_EQ(error_of(zip.open_entry(1)), "unsupported compression method 14");
}

}  // namespace
}  // namespace corvane::backup
