#include "engine/storage/journal.h"

#include <algorithm>
#include <span>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "analysis/trace_blob.h"
#include "appdata/atomic_write.h"
#include "base/compression.h"
#include "base/numbers.h"
#include "engine/log.h"
#include "storage/sample_blob.h"

namespace corvane::engine {
namespace {

constexpr std::string_view invalid_journal = "invalid pending session journal: {}";

std::optional<Journal::Stamp> stamp_of(const Path& path) {
  struct stat status{};
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return Journal::Stamp{
      .device = status.st_dev,
      .inode = status.st_ino,
      .size = status.st_size,
      .modified_ns = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec,
  };
}

void put_part(Bytes& body, ByteView part) {
  append_le(body, saturate<uint32_t>(part.size()));
  append(body, part);
}

void put_record(Bytes& out, const Bytes& body) {
  append_le(out, saturate<uint32_t>(body.size()));
  append_le(out, crc32(body));
  append(out, body);
}

// A lap's blobs go as bytes beside its JSON record, where they would be arrays of numbers.
Bytes write_body(const StorageMsg& write) {
  Bytes body{Journal::record_write};
  const auto* lap = std::get_if<storage_msg::Lap>(&write);
  if (lap == nullptr) {
    put_part(body, as_bytes(json::write(write)));
    return body;
  }
  const StorageMsg bare =
      storage_msg::Lap{.id = lap->id, .lap = lap->lap, .completed_ms = lap->completed_ms};
  put_part(body, as_bytes(json::write(bare)));
  // The lap waits for its blobs to be on disk, and they are soon read again.
  constexpr int level = no_compression;
  put_part(body,
           lap->samples.list ? storage::encode_lap_samples(*lap->samples.list, level) : Bytes());
  if (lap->trace.pair) {
    put_part(body, analysis::encode_trace_blob(lap->trace.pair->first, level));
    put_part(body, as_bytes(json::write(lap->trace.pair->second)));
  } else {
    put_part(body, {});
    put_part(body, {});
  }
  return body;
}

Result<StorageMsg> read_write(ByteReader& body) {
  const auto part = [&body]() -> Result<ByteView> {
    const auto length = body.read_le<uint32_t>();
    const auto bytes = length ? body.take(*length) : std::nullopt;
    if (!bytes) {
      return fail("a write record ends early");
    }
    return *bytes;
  };
  StorageMsg write = TRY(json::read<StorageMsg>(as_text(TRY(part()))));
  if (auto* lap = std::get_if<storage_msg::Lap>(&write)) {
    const ByteView samples = TRY(part());
    const ByteView trace = TRY(part());
    const ByteView lap_analysis = TRY(part());
    if (!samples.empty()) {
      lap->samples.list = storage::decode_lap_samples(samples);
      if (!lap->samples.list) {
        return fail("invalid pending samples");
      }
    }
    if (!trace.empty()) {
      auto decoded = analysis::decode_trace_blob(trace);
      if (!decoded) {
        return fail("invalid pending trace");
      }
      lap->trace.pair.emplace(std::move(*decoded),
                              TRY(json::read<analysis::LapAnalysis>(as_text(lap_analysis))));
    }
  }
  if (!body.rest().empty()) {
    return fail("a write record has {} bytes too many", body.rest().size());
  }
  return write;
}

}  // namespace

Result<WriteQueue> Journal::load() {
  // A path that cannot be examined is not taken for a missing file, which would be overwritten.
  std::error_code ignored;
  if (fs::status(pending_path_, ignored).type() == fs::file_type::not_found) {
    forget();
    return WriteQueue();
  }
  const std::optional<Stamp> before = stamp_of(pending_path_);
  const std::string content = TRY(read_file(pending_path_));
  if (content.starts_with(magic)) {
    return load_appended(as_bytes(content));
  }
  // As an earlier version wrote it.
  auto writes = json::read<WriteQueue>(content);
  if (!writes) {
    return fail(invalid_journal, writes.error());
  }
  forget();
  known_ = before;
  return writes;
}

namespace {

// A record at `at` that reads whole, with a good checksum.
struct Frame {
  ByteView body;
  size_t end = 0;
};

// A taking is a kind and a count; no write's body is as short.
constexpr uint32_t taken_body_size = 9;

// Whether a body has the shape of a record: a taking's size, or a write's parts filling it
// exactly (its JSON, then nothing or a lap's three parts). Cheap, and looked at before the
// checksum: searching a damaged journal for the next record must not sum every span of a lap's
// blobs whose first bytes happen to read as a length that fits.
bool has_record_shape(ByteView body) {
  ByteReader fields(body);
  const auto kind = fields.read_le<uint8_t>();
  if (kind == Journal::record_taken) {
    return body.size() == taken_body_size;
  }
  if (kind != Journal::record_write) {
    return false;
  }
  const auto skip_part = [&fields] {
    const auto length = fields.read_le<uint32_t>();
    return length && fields.take(*length).has_value();
  };
  if (!skip_part()) {
    return false;
  }
  if (fields.rest().empty()) {
    return true;
  }
  // A lap's samples, trace and analysis.
  for (int part = 0; part < 3; ++part) {
    if (!skip_part()) {
      return false;
    }
  }
  return fields.rest().empty();
}

std::optional<Frame> frame_at(ByteView content, size_t at) {
  ByteReader reader(content.subspan(std::min(at, content.size())));
  const auto length = reader.read_le<uint32_t>();
  const auto checksum = reader.read_le<uint32_t>();
  const auto body = length && checksum && *length > 0 ? reader.take(*length) : std::nullopt;
  if (!body || !has_record_shape(*body) || crc32(*body) != *checksum) {
    return std::nullopt;
  }
  return Frame{*body, content.size() - reader.rest().size()};
}

}  // namespace

// A record that fails its checksum in the middle costs that record only. Its length is trusted
// when the next record reads where it says; otherwise the next record is searched for byte by
// byte, and as nobody knows how many records the damage spans, the takings after it are not
// trusted: the writes that they would skip are stored again, which duplicates nothing.
Result<WriteQueue> Journal::load_appended(ByteView content) {
  // A write lost to damage keeps its place, so that the takings still count the right writes.
  std::vector<std::optional<StorageMsg>> writes;
  uint64_t taken = 0;
  size_t lost = 0;
  bool takings_trusted = true;
  size_t at = magic.size();
  while (at < content.size()) {
    std::optional<Frame> frame = frame_at(content, at);
    if (!frame) {
      const uint32_t length = ByteReader(content.subspan(at)).read_le<uint32_t>().value_or(0);
      const size_t next = at + 8 + length;
      if (length > 0 && next < content.size() && frame_at(content, next)) {
        if (length != taken_body_size) {
          writes.emplace_back();
          ++lost;
        }
        at = next;
        continue;
      }
      size_t probe = at + 1;
      while (probe < content.size() && !frame_at(content, probe)) {
        ++probe;
      }
      if (probe == content.size()) {
        // The end, cut short or spoilt: what a kill leaves.
        break;
      }
      takings_trusted = false;
      ++lost;
      at = probe;
      frame = frame_at(content, at);
    }
    ByteReader fields(frame->body);
    const uint8_t kind = *fields.read_le<uint8_t>();
    if (kind == record_write) {
      auto write = read_write(fields);
      if (!write) {
        return fail(invalid_journal, write.error());
      }
      writes.emplace_back(std::move(*write));
    } else if (takings_trusted) {
      const auto count = fields.read_le<uint64_t>();
      if (!count || *count < taken || *count > writes.size() || !fields.rest().empty()) {
        return fail(invalid_journal, "a taking record does not match the writes before it");
      }
      taken = *count;
    }
    at = frame->end;
  }

  WriteQueue untaken;
  size_t lost_untaken = takings_trusted ? 0 : 1;
  for (auto& write : std::span(writes).subspan(saturate<size_t>(taken))) {
    if (write) {
      untaken.push_back(std::move(*write));
    } else {
      ++lost_untaken;
    }
  }
  forget();
  if (lost > 0) {
    // Kept as it was, for whoever looks into it; what it still holds goes to a journal anew.
    const Path aside = TRY(appdata::set_damaged_aside(pending_path_));
    logger.error(
        "the pending session journal had damaged records in its middle: {}{} writes lost, the "
        "rest kept; the damaged file is kept as {}",
        takings_trusted ? "" : "at least ", lost_untaken, aside.string());
    if (const Status saved = save(untaken); !saved) {
      // The writes stay where they are, to be read again, until they can be journaled anew.
      std::error_code ignored;
      fs::rename(aside, pending_path_, ignored);
      logger.error("could not journal anew what the damaged journal holds: {}", saved.error());
      known_ = stamp_of(pending_path_);
    }
    return untaken;
  }
  if (at < content.size()) {
    logger.warn("the pending session journal ends in a damaged record: its last {} bytes dropped",
                content.size() - at);
    // Until the file is cut, whatever is appended would follow the damage, and be lost with it.
    if (::truncate(pending_path_.c_str(), static_cast<off_t>(at)) != 0) {
      logger.warn("could not cut the damaged end of the pending session journal: {}",
                  os_error_text(errno));
      known_ = stamp_of(pending_path_);
      return untaken;
    }
  }
  known_ = stamp_of(pending_path_);
  appendable_ = true;
  written_ = writes.size();
  taken_ = taken;
  return untaken;
}

Result<Path> Journal::set_damaged_aside() {
  const Path aside = TRY(appdata::set_damaged_aside(pending_path_));
  forget();
  return aside;
}

Status Journal::save(const WriteQueue& writes) {
  std::vector<const StorageMsg*> each;
  std::ranges::transform(writes, std::back_inserter(each),
                         [](const auto& write) { return &write; });
  return write_anew(each);
}

Status Journal::write_anew(std::span<const StorageMsg* const> writes) {
  Bytes content(magic.begin(), magic.end());
  for (const StorageMsg* write : writes) {
    put_record(content, write_body(*write));
  }
  // Until it succeeds, the file that was there is still the one known.
  TRY(appdata::write_atomic(pending_path_, as_text(content), 0));
  forget();
  known_ = stamp_of(pending_path_);
  appendable_ = true;
  written_ = writes.size();
  return {};
}

Status Journal::append(const StorageMsg& write) {
  const StorageMsg* const one = &write;
  return append(std::span(&one, 1));
}

Status Journal::append(std::span<const StorageMsg* const> writes) {
  Bytes records;
  for (const StorageMsg* write : writes) {
    put_record(records, write_body(*write));
  }
  TRY(add(records));
  written_ += writes.size();
  return {};
}

Status Journal::take_oldest() {
  return take(1);
}

// Synced like the writes: a taking that a crash loses would bring back, at the next start, a lap
// that the driver has deleted since, or a name over one given since.
Status Journal::take(uint64_t count) {
  if (count == 0 || count > written_ - taken_) {
    return fail("the pending session journal holds no {} writes to take", count);
  }
  Bytes body{record_taken};
  append_le(body, taken_ + count);
  Bytes record;
  put_record(record, body);
  TRY(add(record));
  taken_ += count;
  return {};
}

uint64_t Journal::untaken() const {
  return appendable_ ? written_ - taken_ : 0;
}

Status Journal::add(ByteView records) {
  if (!appendable()) {
    return fail("the pending session journal is not the one written here");
  }
  const Status added = [&]() -> Status {
    File file = TRY(File::append(pending_path_));
    TRY(file.write(records));
    return file.sync();
  }();
  if (!added) {
    // A record that is not written whole would hide every one after it, so it is cut off; when
    // that fails, the file is written anew before anything is added to it.
    appendable_ = known_ && ::truncate(pending_path_.c_str(), known_->size) == 0;
  }
  // Whatever reached it, the file is still this program's own, and not to be read in again as
  // another's: its writes would be queued twice.
  known_ = stamp_of(pending_path_);
  return added;
}

Status Journal::remove() {
  TRY(remove_file(pending_path_));
  forget();
  return {};
}

void Journal::forget() {
  known_.reset();
  appendable_ = false;
  written_ = 0;
  taken_ = 0;
}

bool Journal::appendable() const {
  return appendable_ && known_ && stamp_of(pending_path_) == known_;
}

bool Journal::written_elsewhere() const {
  const std::optional<Stamp> found = stamp_of(pending_path_);
  return found && found != known_;
}

Status Journal::set_aside(const Path& store_path, const StorageMsg& write) {
  return TRY(File::append(with_extension(store_path, "rejected.jsonl")))
      .write(json::write(write) + "\n");
}

}  // namespace corvane::engine
