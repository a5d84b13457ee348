/*
 * Pins the stored form of lap samples byte by byte, then checks what the decoder makes of absent
 * or impossible fractions and of damaged blobs. Blobs that the encoder would not write are built
 * by hand with `plain_blob` and deflated.
 */
#include "storage/sample_blob.h"

#include <gmock/gmock.h>

#include "base/compression.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

// The count goes into the header as given, while `record_bytes` zero bytes follow it, so the two
// can be made to disagree.
Bytes plain_blob(uint8_t version, uint32_t count, size_t record_bytes) {
  Bytes plain{version};
  append_le(plain, count);
  plain.resize(plain.size() + record_bytes);
  return plain;
}

TEST(SampleBlobTest, KeepsEveryFieldAtItsStoredOffset) {
  const analysis::LapSample sample{.lap_fraction = 0.5F,
                                   .elapsed_ms = 1,
                                   .x = 2,
                                   .y = 3,
                                   .z = 4,
                                   .speed = 5,
                                   .rpm = 6,
                                   .fuel = 7,
                                   .tyre_temp = {8, 9, 10, 11},
                                   .distance_m = 12,
                                   .off_track = 1,
                                   .gear = -1,
                                   .throttle = 200,
                                   .brake = 100};
  // No record bytes yet: the 56 are appended by hand in stored order, which differs from the order
  // of the struct's members. Gear -1 is the byte 0xff.
  Bytes expected = plain_blob(2, 1, 0);
  for (const float value : {1.F, 2.F, 3.F, 4.F, 5.F, 6.F, 7.F}) {
    append_le(expected, value);
  }
  append(expected, Bytes{0xff, 200, 100, 1});
  for (const float value : {8.F, 9.F, 10.F, 11.F, 12.F, 0.5F}) {
    append_le(expected, value);
  }
  const Bytes blob = encode_lap_samples({&sample, 1});
  EXPECT_EQ(must(inflate_raw(blob, 100)), expected);
  EXPECT_THAT(decode_lap_samples(blob).value(), ElementsAre(sample));
}

TEST(SampleBlobTest, HasNoFractionWhereNoneOrAnImpossibleOneWasStored) {
  const std::vector<analysis::LapSample> samples{{}, {.lap_fraction = 1.5F}};
  const std::vector<analysis::LapSample> blank(2);
  EXPECT_EQ(decode_lap_samples(encode_lap_samples(samples)), blank);
  // Two version 1 records of 52 zero bytes each.
  EXPECT_EQ(decode_lap_samples(deflate_raw(plain_blob(1, 2, 104))), blank);
}

TEST(SampleBlobTest, RefusesDamage) {
  // In turn: shorter than the header, unknown version, one byte too many, a huge count, and one
  // sample above the limit. The last has a matching length, 216,001 * 52 = 11,232,052, and stays
  // below the inflate limit, so only the check of the count refuses it.
  for (const Bytes& plain : {Bytes{2, 0}, plain_blob(3, 1, 56), plain_blob(2, 1, 57),
                             plain_blob(2, 0xffffffff, 56), plain_blob(1, 216'001, 11'232'052)}) {
    EXPECT_FALSE(decode_lap_samples(deflate_raw(plain, 1)));
  }
  EXPECT_FALSE(decode_lap_samples(as_bytes("not deflate")));
}

}  // namespace
}  // namespace corvane::storage
