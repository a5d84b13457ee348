/*
 * Turns a lap trace into one compressed run of bytes and back. Encoding lays out the header, the
 * times and the fitting channels in a flat buffer and deflates it last. Decoding inflates under a
 * size cap first, then reads the same fields in the same order and gives up at the first that is
 * missing or out of range. The point count follows both paths without building anything, so a
 * change to a field, a limit or the choice of channels concerns all three.
 */
#include "analysis/trace_blob.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "base/compression.h"
#include "base/text.h"

namespace corvane::analysis {
namespace {

constexpr uint8_t format_version = 1;
constexpr uint8_t constant_column = 1;
constexpr uint8_t full_column = 2;

// Bounds what a small blob can unpack to: a nameless constant channel takes 6 bytes of content but
// grows to 288,000 bytes at 72,000 points.
constexpr size_t max_channels = 80;
constexpr size_t max_name_bytes = 255;
// A little more than the largest trace that the builder can record.
constexpr size_t max_content_bytes = 21'316'104;

// Bit for bit, so that a column of NaN is constant and one of 0 and -0 is not.
bool is_constant(std::span<const float> values) {
  // True for no values at all, as the test then never runs and front() is not touched.
  return std::ranges::all_of(values, [&](float value) {
    return std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(values.front());
  });
}

// A channel of the wrong length, or with a name too long for its length byte, is left out.
bool fits_blob(const TraceChannel& channel, const LapTrace& trace) {
  return channel.values.size() == trace.time.size() && channel.name.size() <= max_name_bytes;
}

void append_floats(Bytes& content, std::span<const float> values) {
  // The floats go out as they lie in memory, which is the stored layout on a little-endian
  // machine.
  append(content, {reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes()});
}

void append_channel(Bytes& content, const TraceChannel& channel) {
  content.push_back(static_cast<uint8_t>(channel.name.size()));
  append(content, as_bytes(channel.name));
  if (is_constant(channel.values)) {
    content.push_back(constant_column);
    // With no points the column still has its one float: NaN fills the place, and the decoder
    // makes zero copies of it.
    append_le(content, channel.values.empty() ? std::numeric_limits<float>::quiet_NaN()
                                              : channel.values.front());
  } else {
    content.push_back(full_column);
    append_floats(content, channel.values);
  }
}

std::optional<std::vector<float>> read_floats(ByteReader& reader, size_t count) {
  // Taken before the vector is made, so a count that the remaining bytes cannot cover fails
  // without allocating.
  const std::optional<ByteView> bytes = reader.take(count * sizeof(float));
  if (!bytes) {
    return std::nullopt;
  }
  std::vector<float> values(count);
  std::ranges::copy(*bytes, reinterpret_cast<uint8_t*>(values.data()));
  return values;
}

std::optional<std::vector<float>> read_column(ByteReader& reader, size_t points) {
  const std::optional<uint8_t> kind = reader.read_le<uint8_t>();
  if (kind == full_column) {
    return read_floats(reader, points);
  }
  if (const std::optional<float> value = reader.read_le<float>();
      value && kind == constant_column) {
    return std::vector(points, *value);
  }
  return std::nullopt;
}

std::optional<TraceChannel> read_channel(ByteReader& reader, size_t points) {
  const std::optional<uint8_t> name_bytes = reader.read_le<uint8_t>();
  const std::optional<ByteView> name = name_bytes ? reader.take(*name_bytes) : std::nullopt;
  if (!name || !is_valid_utf8(as_text(*name))) {
    return std::nullopt;
  }
  std::optional<std::vector<float>> values = read_column(reader, points);
  if (!values) {
    return std::nullopt;
  }
  return TraceChannel{std::string(as_text(*name)), std::move(*values)};
}

std::optional<LapTrace> read_trace(ByteReader reader) {
  const auto version = reader.read_le<uint8_t>();
  const auto points = reader.read_le<uint32_t>();
  const auto channels = reader.read_le<uint16_t>();
  // A missing version is unequal to 1, but the counts must be tested for presence before they are
  // dereferenced.
  if (version != format_version || !points || *points > max_trace_points || !channels ||
      *channels > max_channels) {
    return std::nullopt;
  }
  std::optional<std::vector<float>> time = read_floats(reader, *points);
  if (!time) {
    return std::nullopt;
  }
  LapTrace trace{.time = std::move(*time)};
  while (trace.channels.size() < *channels) {
    std::optional<TraceChannel> channel = read_channel(reader, *points);
    if (!channel) {
      return std::nullopt;
    }
    trace.channels.push_back(std::move(*channel));
  }
  // Bytes after the last announced channel are ignored.
  return trace;
}

}  // namespace

Bytes encode_trace_blob(const LapTrace& trace, int level) {
  const auto fits = [&](const TraceChannel& channel) { return fits_blob(channel, trace); };
  Bytes content{format_version};
  append_le(content, static_cast<uint32_t>(trace.time.size()));
  // Must count by the same test as the loop below, since this number alone tells the decoder how
  // many channels to read.
  append_le(content, static_cast<uint16_t>(std::ranges::count_if(trace.channels, fits)));
  append_floats(content, trace.time);
  for (const TraceChannel& channel : trace.channels) {
    if (fits(channel)) {
      append_channel(content, channel);
    }
  }
  return deflate_raw(content, level);
}

size_t encoded_trace_points(const LapTrace& trace) {
  const size_t points = trace.time.size();
  const auto fits = [&](const TraceChannel& channel) { return fits_blob(channel, trace); };
  // The count as its u16 holds it, which is as many as the decoder reads.
  const auto channels = static_cast<uint16_t>(std::ranges::count_if(trace.channels, fits));
  if (points > max_trace_points || channels > max_channels) {
    return 0;
  }
  size_t content_bytes = 1 + 4 + 2 + points * sizeof(float);
  size_t read = 0;
  for (const TraceChannel& channel : trace.channels) {
    if (!fits(channel)) {
      continue;
    }
    // Only names that the decoder reaches can make it refuse: 65,537 channels are stored as a
    // count of 1, so just the first name matters. The size still adds up all written channels,
    // because the cap applies to the whole content.
    if (read++ < channels && !is_valid_utf8(channel.name)) {
      return 0;
    }
    const size_t column = is_constant(channel.values) ? 1 : points;
    content_bytes += 1 + channel.name.size() + 1 + column * sizeof(float);
  }
  // Zero is also the plain count of a trace without points, which can decode.
  return content_bytes <= max_content_bytes ? points : 0;
}

std::optional<LapTrace> decode_trace_blob(ByteView blob) {
  const Result<Bytes> content = inflate_raw(blob, max_content_bytes);
  return content ? read_trace(ByteReader(*content)) : std::nullopt;
}

}  // namespace corvane::analysis
