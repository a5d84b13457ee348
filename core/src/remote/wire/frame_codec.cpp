/*
 * Encodes telemetry values as full or change frames and applies such frames on the receiving side.
 * Encoder and decoder each keep the singles of the last frame, and a change frame makes sense only
 * against them. Frames therefore have to be decoded in the order they were encoded, with none left
 * out, until a full frame sets every value afresh.
 */
#include "remote/wire/frame_codec.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "base/bytes.h"

namespace corvane::remote::wire {
namespace {

template <typename T>
void put(std::string& out, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

// Compares bits, so 0.0 turning into -0.0 is a change, while one NaN replacing another is not,
// whatever their bits.
bool changed(float before, float now) {
  if (std::isnan(before) && std::isnan(now)) {
    return false;
  }
  return std::bit_cast<uint32_t>(before) != std::bit_cast<uint32_t>(now);
}

// Rounds up to whole bytes: 9 channels take 2, 258 take 33.
size_t bitmap_size(size_t count) {
  return (count + 7) / 8;
}

}  // namespace

std::string encode_frame(FrameEncoder& encoder, const FrameFields& fields,
                         std::span<const double> values) {
  std::vector<float> singles(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    singles[i] = static_cast<float>(values[i]);
  }
  // The counter is read before it goes up, so the 1st, 41st and 81st frames are full. A full frame
  // forced by a new count does not restart this cycle.
  const bool full =
      encoder.encoded % full_frame_every == 0 || singles.size() != encoder.previous.size();
  ++encoder.encoded;

  std::string out;
  out.reserve(4 * singles.size() + 32);
  put(out, fields.seq);
  put(out, fields.t);
  put(out, fields.cap);
  put(out, fields.source);
  put(out, static_cast<uint16_t>(singles.size()));
  put(out, static_cast<uint8_t>(full ? 1 : 0));
  if (full) {
    for (const float value : singles) {
      put(out, value);
    }
  } else {
    // Kept as an index because appending singles may move the string's buffer.
    const size_t bitmap_at = out.size();
    out.append(bitmap_size(singles.size()), '\0');
    for (size_t i = 0; i < singles.size(); ++i) {
      if (changed(encoder.previous[i], singles[i])) {
        out[bitmap_at + i / 8] = static_cast<char>(out[bitmap_at + i / 8] | (1 << (i % 8)));
        put(out, singles[i]);
      }
    }
  }
  encoder.previous = std::move(singles);
  return out;
}

std::optional<FrameFields> decode_frame(FrameDecoder& decoder, std::string_view payload) {
  ByteReader reader(as_bytes(payload));
  if (payload.size() < frame_header_size) {
    return std::nullopt;
  }
  FrameFields fields;
  // The fields add up to 8 + 8 + 1 + 1 + 2 + 1 = 21 bytes, the size just checked, so none of these
  // reads can come back empty.
  fields.seq = *reader.read_le<uint64_t>();
  fields.t = *reader.read_le<double>();
  fields.cap = *reader.read_le<uint8_t>();
  fields.source = *reader.read_le<uint8_t>();
  const size_t count = *reader.read_le<uint16_t>();
  const bool full = *reader.read_le<uint8_t>() == 1;

  std::vector<float> values;
  if (full) {
    const auto body = reader.take(4 * count);
    if (!body) {
      return std::nullopt;
    }
    values.resize(count);
    for (size_t i = 0; i < count; ++i) {
      values[i] = load_le<float>(*body, 4 * i);
    }
  } else {
    if (count != decoder.values.size()) {
      return std::nullopt;
    }
    const auto bitmap = reader.take(bitmap_size(count));
    if (!bitmap) {
      return std::nullopt;
    }
    // Changes go into a copy, so a frame that ends among its singles leaves the decoder untouched.
    values = decoder.values;
    for (size_t i = 0; i < count; ++i) {
      if (((*bitmap)[i / 8] >> (i % 8)) & 1) {
        const auto value = reader.read_le<float>();
        if (!value) {
          return std::nullopt;
        }
        values[i] = *value;
      }
    }
  }
  decoder.values = std::move(values);
  return fields;
}

}  // namespace corvane::remote::wire
