/*
 * Writes recordings with the real writer, or builds their bytes by hand, and checks what the
 * reader returns. The cases cover unfinished files, cut and overwritten streams, limits, bad
 * records and bad heads. Tests share one path inside the fixture's temporary folder, so each write
 * there replaces the file before it.
 */
#include "recorder/reader.h"

#include <random>

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "recorder/writer.h"

namespace corvane::recorder {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using games::GameId;
using ::testing::StartsWith;

struct Record {
  uint32_t time_ms;
  uint8_t type;
  std::string payload;
};

class RecordingFile : public ::testing::Test {
 protected:
  RecordingWriter create(GameId game = GameId::gt7) {
    // The version must follow the game, or `read_head` would refuse the file before any record is
    // reached.
    return must(RecordingWriter::create(path, {.format_version = format_of(game), .game = game}));
  }

  void write(GameId game, const std::vector<Record>& records) {
    RecordingWriter writer = create(game);
    for (const Record& record : records) {
      must(writer.write_record(record.time_ms, record.type, as_bytes(record.payload)));
    }
    must(std::move(writer).finish());
  }

  corvane::testing::TempFolder folder;
  Path path = folder / "test.gt7rec";
};

// Incompressible, so that a place in the file is about the same place in the stream.
Bytes noise(uint32_t seed) {
  // The same seed gives the same bytes, so tests can recompute a payload instead of storing it.
  std::mt19937 random(seed);
  Bytes bytes(368);
  std::ranges::generate(bytes, random);
  return bytes;
}

TEST_F(RecordingFile, SurvivesACrashUpToTheLastFlush) {
  RecordingWriter writer = create();
  for (uint32_t i = 0; i < records_per_flush; ++i) {
    must(writer.write_record(i, last_packet_type, noise(i)));
  }
  // Read while the writer is still open, so only what the flush has put into the file is seen.
  const std::string unfinished = must(read_file(path));
  EXPECT_EQ(must(read_recording(path)).records.size(), records_per_flush);

  const Path cut = folder / "cut.gt7rec";
  // One record takes 7 + 368 = 375 bytes and barely compresses, so losing 100 bytes costs just the
  // last one.
  must(write_file(cut, unfinished.substr(0, unfinished.size() - 100)));
  const auto records = must(read_recording(cut)).records;
  ASSERT_EQ(records.size(), records_per_flush - 1);
  // Records 0 to 598 remain: 599 of the 600 in a flush.
  EXPECT_EQ(records.back().payload, noise(598));
  EXPECT_EQ(records.back().time_ms, 598U);
  EXPECT_EQ(records.back().variant, protocol::PacketVariant::c);
}

TEST_F(RecordingFile, RefusesAnOversizedPayloadAndStaysSound) {
  {
    // The inner scope destroys the writer without `finish()` before the file is read.
    RecordingWriter writer = create();
    // 65,536 bytes do not fit the u16 length of a record header.
    EXPECT_EQ(error_of(writer.write_record(0, 1, Bytes(max_payload_bytes + 1))),
              "recording sample exceeds size limit");
    must(writer.write_record(0, 1, Bytes(max_packet_bytes)));
  }
  EXPECT_EQ(must(read_recording(path)).records.size(), 1U);
}

TEST_F(RecordingFile, SkippedRecordsCountTowardsTheLimits) {
  // Types 0 and 5 are no GT7 packets, so only "aa" and "dd" can be kept. The four payloads add up
  // to 8 bytes.
  write(GameId::gt7, {{0, 1, "aa"}, {0, 0, "bb"}, {1, 5, "cc"}, {1, 2, "dd"}});
  EXPECT_EQ(must(read_recording(path, {.payload_bytes = 8})).records.size(), 2U);
  // The first three records use up the limit, and only "aa" among them is kept.
  EXPECT_EQ(must(read_recording(path, {.records = 3})).records.size(), 1U);
  // The fourth record brings the total to 8, and the records already loaded are given up with the
  // rest.
  EXPECT_EQ(error_of(read_recording(path, {.payload_bytes = 7})),
            "recording exceeds replay size limit");
}

TEST_F(RecordingFile, RefusesBadRecords) {
  // Each file's first record is bad, so its fault is returned instead of being reported as damage.
  // The first payload is one byte over the packet limit, which is tested before the type.
  const std::tuple<GameId, std::vector<Record>, const char*> cases[] = {
      {GameId::gt7, {{0, 9, std::string(1025, 'x')}}, "the recording is damaged"},
      {GameId::f1, {{0, 1, "{}"}}, "invalid recording sample type"},
      {GameId::f1, {{0, 0, "{}"}}, "invalid recording sample: missing field"},
  };
  for (const auto& [game, records, error] : cases) {
    write(game, records);
    EXPECT_THAT(error_of(read_recording(path)), StartsWith(error));
  }
}

// Bytes overwritten in the middle of the stream, where the records are stored as they are: the
// reader meets a record the writer cannot have made, and plays what came before.
TEST_F(RecordingFile, PlaysThePartBeforeDamageAndSaysSo) {
  // 1,800 records of about 375 bytes each; the middle of the file lies near record 900, well
  // between the bounds of 600 and 1,200 below.
  constexpr uint32_t written = 3 * records_per_flush;
  RecordingWriter writer = create();
  for (uint32_t i = 0; i < written; ++i) {
    must(writer.write_record(i, last_packet_type, noise(i)));
  }
  must(std::move(writer).finish());
  const std::string whole = must(read_file(path));
  // Read as a record header, 0x5a bytes give a length of 23,130, over the limit of 1,024, and
  // zeros give time 0, earlier than the record before.
  for (const char fill : {'\x5a', '\0'}) {
    std::string damaged = whole;
    damaged.replace(damaged.size() / 2, 4096, 4096, fill);
    must(write_file(path, damaged));
    const LoadedRecording recording = must(read_recording(path));
    EXPECT_TRUE(recording.damaged) << int{fill};
    ASSERT_GT(recording.records.size(), written / 3) << int{fill};
    EXPECT_LT(recording.records.size(), written * 2 / 3) << int{fill};
    EXPECT_EQ(recording.records[100].payload, noise(100));
  }
  // Time runs back from 5 to 4, so the second record counts as damage and the first is kept.
  write(GameId::gt7, {{5, 1, "a"}, {4, 1, "b"}});
  const LoadedRecording out_of_order = must(read_recording(path));
  EXPECT_TRUE(out_of_order.damaged);
  EXPECT_EQ(out_of_order.records.size(), 1U);
  // The untouched bytes load without the flag, which ties it to the overwriting above.
  must(write_file(path, whole));
  EXPECT_FALSE(must(read_recording(path)).damaged);
}

TEST_F(RecordingFile, ChecksTheHead) {
  // `length` can claim more metadata than follows, to reach the size check without a large file.
  const auto head = [](const std::string& meta, std::optional<uint32_t> length = {}) {
    Bytes bytes;
    append_le<uint32_t>(bytes, length.value_or(meta.size()));
    return "GT7REC\x01\n" + std::string(as_text(bytes)) + meta;
  };
  const std::string rest = R"("appVersion":"0.7.0","startedUnixMs":1,"sessionId":"s","carCode":0,)"
                           R"("carName":"","packetMode":"AUTO","source":"live","trackName":""})";
  // Ordered like the checks in `read_head`. Version 2 fails without a game because the game
  // defaults to GT7, which needs 1; F1 with version 1 fails the other way round. The last head has
  // no stream behind it and loads as a recording without records.
  const std::pair<std::string, const char*> cases[] = {
      {"GT7", "not a GT7 recording"},
      {"GT7REC\x01\n", "unexpected end of file"},
      {head("{}", max_meta_bytes + 1), "corrupted recording header"},
      {head("{}"),
       "corrupted recording metadata: missing field `formatVersion` at line 1 column 2"},
      {head(R"({"formatVersion":2,)" + rest), "unsupported recording version or game"},
      {head(R"({"formatVersion":1,"game":"f1",)" + rest), "unsupported recording version or game"},
      {head(R"({"formatVersion":1,)" + rest), "(no error)"},
  };
  for (const auto& [content, error] : cases) {
    must(write_file(path, content));
    EXPECT_EQ(error_of(read_recording(path)), error);
  }
}

}  // namespace
}  // namespace corvane::recorder
