#include "export/motec.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/numbers.h"
#include "export/channel_table.h"

namespace corvane::lap_export {
namespace {

// The file is these blocks, each linked from the one before, and then the channels' samples.
constexpr size_t event_block = 1762;
constexpr size_t venue_block = 2916;
constexpr size_t vehicle_block = 4016;
constexpr size_t first_channel_block = 4276;
constexpr size_t channel_block_bytes = 124;

constexpr size_t name_bytes = 64;
constexpr uint16_t sample_rate_hz = 20;
constexpr float sample_interval_ms = 1000.0f / sample_rate_hz;

struct Layout {
  size_t channels;
  size_t samples;

  static size_t block_of(size_t channel) {
    return first_channel_block + channel * channel_block_bytes;
  }
  size_t data_of(size_t channel) const {
    return block_of(channels) + channel * samples * sizeof(float);
  }
  size_t file_bytes() const { return data_of(channels); }
};

// A block of the file, all zeros to begin with. Offsets count from its start.
class Block {
 public:
  Block(Bytes& file, size_t start) : bytes_(std::span(file).subspan(start)) {}

  void put_u16(size_t offset, size_t value) {
    store_le(bytes_, offset, static_cast<uint16_t>(value));
  }
  void put_u32(size_t offset, size_t value) {
    store_le(bytes_, offset, static_cast<uint32_t>(value));
  }
  void put_f32(size_t offset, float value) { store_le(bytes_, offset, value); }

  // The field's last byte always stays zero.
  void put_fixed_text(size_t offset, size_t width, std::string_view text) {
    const size_t terminator = offset + width - 1;
    for (const char character : text) {
      if (character >= ' ' && character <= '~' && offset < terminator) {
        bytes_[offset++] = static_cast<uint8_t>(character);
      }
    }
  }

 private:
  std::span<uint8_t> bytes_;
};

// Enough to cover both the lap time and the trace.
size_t count_samples(const ExportedLap& lap) {
  const float traced_ms = lap.trace.time.empty() ? 0 : lap.trace.time.back();
  const float covered_ms =
      std::max(finite_or(static_cast<float>(lap.time_ms), 0), finite_or(traced_ms, 0));
  const auto samples = saturate<size_t>(std::round(covered_ms / 1000 * sample_rate_hz));
  return std::clamp<size_t>(samples, 1, max_motec_samples);
}

// Readers expect a log to come from one of the loggers they know.
void write_logger_identity(Block header) {
  header.put_u16(64, 1);
  header.put_u16(66, 0x4240);
  header.put_u16(68, 15);
  header.put_u32(70, 8004);             // Serial number.
  header.put_fixed_text(74, 8, "ADL");  // Type.
  header.put_u16(82, 420);              // Version.
  header.put_u16(84, 0xADB0);
  header.put_u32(1502, 0xC81A4);
}

void write_header(Block header, const Layout& layout, const ExportContext& context,
                  std::string_view comment) {
  constexpr uint32_t file_marker = 0x40;
  const CivilTime start = to_civil_time(context.started_ms);
  header.put_u32(0, file_marker);
  header.put_u32(8, layout.channels == 0 ? 0 : first_channel_block);
  header.put_u32(12, layout.data_of(0));
  header.put_u32(36, event_block);
  write_logger_identity(header);
  header.put_u32(86, layout.channels);
  header.put_fixed_text(94, 16, fmt::format("{:02}/{:02}/{}", start.day, start.month, start.year));
  header.put_fixed_text(126, 16,
                        fmt::format("{:02}:{:02}:{:02}", start.hour, start.minute, start.second));
  header.put_fixed_text(158, name_bytes, context.driver);
  header.put_fixed_text(222, name_bytes, context.car);
  header.put_fixed_text(350, name_bytes, context.track);
  header.put_fixed_text(1572, name_bytes, comment);
}

void write_event(Bytes& file, const ExportContext& context, int32_t lap, std::string_view comment) {
  Block event(file, event_block);
  event.put_fixed_text(0, name_bytes, "Corvane - " + context.game);
  event.put_fixed_text(64, name_bytes, fmt::format("Lap {}", lap));
  event.put_fixed_text(128, 1024, comment);
  event.put_u16(1152, venue_block);

  Block venue(file, venue_block);
  venue.put_fixed_text(0, name_bytes, context.track);
  venue.put_u16(1098, vehicle_block);

  Block(file, vehicle_block).put_fixed_text(0, name_bytes, context.car);
}

void write_channel_block(Block block, const Layout& layout, size_t index,
                         const ExportChannel& channel) {
  constexpr uint16_t first_channel_number = 12001;
  constexpr uint16_t floating_point_data = 7;
  block.put_u32(0, index == 0 ? 0 : Layout::block_of(index - 1));
  block.put_u32(4, index + 1 == layout.channels ? 0 : Layout::block_of(index + 1));
  block.put_u32(8, layout.data_of(index));
  block.put_u32(12, layout.samples);
  block.put_u16(16, first_channel_number + index);
  block.put_u16(18, floating_point_data);
  block.put_u16(20, sizeof(float));
  block.put_u16(22, sample_rate_hz);
  block.put_u16(26, 1);  // Multiplier.
  block.put_u16(28, 1);  // Scale.
  block.put_fixed_text(32, 32, channel.name);
  block.put_fixed_text(64, 8, channel.short_name);
  block.put_fixed_text(72, 12, channel.unit);
}

// Reads a channel at ever later times: between two finite points it interpolates, elsewhere it
// holds the last finite value.
class Resampler {
 public:
  Resampler(std::span<const float> time, std::span<const float> values)
      : time_(time), values_(values.first(std::min(values.size(), time.size()))) {
    if (!values_.empty()) {
      held_ = finite_or(values_.front(), 0);
    }
  }

  float value_at(float time_ms) {
    while (has_next() && time_[point_ + 1] <= time_ms) {
      held_ = finite_or(values_[++point_], held_);
    }
    if (!has_next()) {
      return held_;
    }
    const float from = values_[point_];
    const float to = values_[point_ + 1];
    const float from_ms = time_[point_];
    const float to_ms = time_[point_ + 1];
    if (std::isfinite(from) && std::isfinite(to) && from_ms <= time_ms && time_ms < to_ms) {
      return from + (time_ms - from_ms) / (to_ms - from_ms) * (to - from);
    }
    return held_;
  }

 private:
  bool has_next() const { return point_ + 1 < values_.size(); }

  std::span<const float> time_;
  std::span<const float> values_;
  size_t point_ = 0;
  float held_ = 0;
};

void write_samples(Block data, size_t samples, Resampler channel, float scale) {
  for (size_t k = 0; k < samples; ++k) {
    const float value = channel.value_at(static_cast<float>(k) * sample_interval_ms);
    data.put_f32(k * sizeof(float), finite_or(scale * value, 0));
  }
}

}  // namespace

Bytes export_laps_motec(const ExportContext& context, const ExportedLap& lap) {
  const std::vector<ExportChannel> channels = motec_channel_table(lap.trace.channels);
  const Layout layout{channels.size(), count_samples(lap)};
  const std::string comment = fmt::format("{} lap {}", context.game, lap.number);

  Bytes file(layout.file_bytes());
  write_header(Block(file, 0), layout, context, comment);
  write_event(file, context, lap.number, comment);
  for (size_t i = 0; i < channels.size(); ++i) {
    write_channel_block(Block(file, Layout::block_of(i)), layout, i, channels[i]);
    write_samples(Block(file, layout.data_of(i)), layout.samples,
                  Resampler(lap.trace.time, lap.trace.channels[i].values), channels[i].scale);
  }
  return file;
}

}  // namespace corvane::lap_export
