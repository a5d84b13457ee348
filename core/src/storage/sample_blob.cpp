/*
 * Turns a lap's samples into one compressed byte stream and back. Encoding lays a header and
 * fixed-size records into a single buffer and deflates it; decoding inflates, checks the header
 * against the length and only then reads the records. Both directions walk the fields through
 * `for_each_field`, so their order is stated once; the lap fraction, which version 1 lacks, is
 * handled apart from it.
 */
#include "storage/sample_blob.h"

#include <limits>

#include "base/compression.h"

namespace corvane::storage {
namespace {

constexpr uint8_t version_without_fraction = 1;
constexpr uint8_t current_version = 2;
constexpr size_t header_bytes = 5;
constexpr size_t record_bytes = 56;
// Also the whole length of a version 1 record: 7 floats, 4 single bytes and 5 floats make 28 + 4 +
// 20 = 52.
constexpr size_t fraction_offset = 52;
constexpr size_t max_samples = 216'000;

// Calls `visit(field, offset)` for the fields that both versions have.
template <typename Sample, typename Visit>
void for_each_field(Sample& sample, Visit visit) {
  size_t offset = 0;
  // The comma fold runs left to right, so the argument order below is the stored order: moving one
  // field shifts others and misreads existing blobs.
  const auto in_order = [&](auto&... fields) {
    ((visit(fields, offset), offset += sizeof fields), ...);
  };
  in_order(sample.elapsed_ms, sample.x, sample.y, sample.z, sample.speed, sample.rpm, sample.fuel,
           sample.gear, sample.throttle, sample.brake, sample.off_track, sample.tyre_temp[0],
           sample.tyre_temp[1], sample.tyre_temp[2], sample.tyre_temp[3], sample.distance_m);
}

void write_record(std::span<uint8_t> record, const analysis::LapSample& sample) {
  for_each_field(sample, [&](auto field, size_t offset) { store_le(record, offset, field); });
  store_le(record, fraction_offset,
           sample.lap_fraction.value_or(std::numeric_limits<float>::quiet_NaN()));
}

analysis::LapSample read_record(ByteView record) {
  analysis::LapSample sample;
  for_each_field(sample,
                 [&]<typename T>(T& field, size_t offset) { field = load_le<T>(record, offset); });
  sample.off_track = sample.off_track != 0 ? 1 : 0;
  // A version 1 record ends here. NaN fails the range test, so the missing fraction that
  // `write_record` stores comes back as none.
  if (record.size() > fraction_offset) {
    const auto fraction = load_le<float>(record, fraction_offset);
    if (fraction >= 0 && fraction <= 1) {
      sample.lap_fraction = fraction;
    }
  }
  return sample;
}

}  // namespace

Bytes encode_lap_samples(std::span<const analysis::LapSample> samples, int level) {
  Bytes plain(header_bytes + samples.size() * record_bytes);
  store_le(plain, 0, current_version);
  store_le(plain, 1, static_cast<uint32_t>(samples.size()));
  for (size_t i = 0; i < samples.size(); ++i) {
    write_record(std::span(plain).subspan(header_bytes + i * record_bytes, record_bytes),
                 samples[i]);
  }
  return deflate_raw(plain, level);
}

std::optional<std::vector<analysis::LapSample>> decode_lap_samples(ByteView blob) {
  const Result<Bytes> plain = inflate_raw(blob, header_bytes + max_samples * record_bytes);
  if (!plain || plain->size() < header_bytes) {
    return std::nullopt;
  }
  const auto version = load_le<uint8_t>(*plain, 0);
  const size_t count = load_le<uint32_t>(*plain, 1);
  const size_t stride = version == version_without_fraction ? fraction_offset : record_bytes;
  const ByteView records = ByteView(*plain).subspan(header_bytes);
  // The count is bounded before it is multiplied or used to reserve memory. The length must match
  // exactly, so trailing bytes are refused like missing ones.
  if ((version != current_version && version != version_without_fraction) || count > max_samples ||
      records.size() != count * stride) {
    return std::nullopt;
  }
  std::vector<analysis::LapSample> samples;
  samples.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    samples.push_back(read_record(records.subspan(i * stride, stride)));
  }
  return samples;
}

}  // namespace corvane::storage
