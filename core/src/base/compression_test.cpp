/*
 * Round trips at the exact limit, one byte below it, and with cut or altered gzip data.
 */
#include "base/compression.h"

#include <gtest/gtest.h>

#include "base/testing/results.h"

namespace corvane {
namespace {

using testing::error_of;
using testing::must;

TEST(Compression, ExpandsUpToItsLimitAndNoFurther) {
  // 16385 fills expand()'s first buffer exactly, so the stream's end is met only after growing.
  for (const size_t size : {0, 1, 16385, 1'000'000}) {
    const Bytes plain(size, 7);
    EXPECT_EQ(must(inflate_raw(deflate_raw(plain), size)), plain);
    EXPECT_EQ(must(gunzip(gzip(plain), SIZE_MAX)), plain);
    if (size > 0) {
      EXPECT_EQ(error_of(gunzip(gzip(plain), size - 1)), expands_beyond_limit);
    }
  }
}

TEST(Compression, NoticesCutAndDamagedData) {
  Bytes packed = gzip(Bytes(1000, 7));
  EXPECT_EQ(error_of(gunzip(ByteView(packed).first(packed.size() - 1), 1000)),
            "unexpected end of file");
  // The gzip trailer is four bytes of CRC-32, then four of length; the sixth from the end is in
  // the CRC.
  packed[packed.size() - 6] ^= 1;
  EXPECT_EQ(error_of(gunzip(packed, 1000)), "corrupt deflate stream");
}

}  // namespace
}  // namespace corvane
