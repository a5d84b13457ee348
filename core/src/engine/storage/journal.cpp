#include "engine/storage/journal.h"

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

Result<WriteQueue> Journal::load_appended(ByteView content) {
  ByteReader reader(content.subspan(magic.size()));
  std::vector<StorageMsg> writes;
  uint64_t taken = 0;
  size_t whole = magic.size();
  while (!reader.rest().empty()) {
    const auto length = reader.read_le<uint32_t>();
    const auto checksum = reader.read_le<uint32_t>();
    const auto body = length && checksum ? reader.take(*length) : std::nullopt;
    if (!body || body->empty() || crc32(*body) != *checksum) {
      break;
    }
    ByteReader fields(*body);
    const uint8_t kind = *fields.read_le<uint8_t>();
    if (kind == record_write) {
      auto write = read_write(fields);
      if (!write) {
        return fail(invalid_journal, write.error());
      }
      writes.push_back(std::move(*write));
    } else if (kind == record_taken) {
      const auto count = fields.read_le<uint64_t>();
      if (!count || *count < taken || *count > writes.size() || !fields.rest().empty()) {
        return fail(invalid_journal, "a taking record does not match the writes before it");
      }
      taken = *count;
    } else {
      return fail(invalid_journal, fmt::format("unknown record kind {}", kind));
    }
    whole = content.size() - reader.rest().size();
  }

  forget();
  if (whole < content.size()) {
    logger.warn("the pending session journal ends in a damaged record: its last {} bytes dropped",
                content.size() - whole);
    // Until the file is cut, whatever is appended would follow the damage, and be lost with it.
    if (::truncate(pending_path_.c_str(), static_cast<off_t>(whole)) != 0) {
      logger.warn("could not cut the damaged end of the pending session journal: {}",
                  os_error_text(errno));
      known_ = stamp_of(pending_path_);
      return WriteQueue(std::make_move_iterator(writes.begin() + saturate<ptrdiff_t>(taken)),
                        std::make_move_iterator(writes.end()));
    }
  }
  known_ = stamp_of(pending_path_);
  appendable_ = true;
  written_ = writes.size();
  taken_ = taken;
  return WriteQueue(std::make_move_iterator(writes.begin() + saturate<ptrdiff_t>(taken)),
                    std::make_move_iterator(writes.end()));
}

Result<Path> Journal::set_damaged_aside() {
  const Path aside = TRY(appdata::set_damaged_aside(pending_path_));
  forget();
  return aside;
}

Status Journal::save(const WriteQueue& writes) {
  Bytes content(magic.begin(), magic.end());
  for (const StorageMsg& write : writes) {
    put_record(content, write_body(write));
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
  Bytes record;
  put_record(record, write_body(write));
  TRY(add(record, true));
  ++written_;
  return {};
}

Status Journal::take_oldest() {
  if (taken_ >= written_) {
    return fail("the pending session journal holds no write to take");
  }
  Bytes body{record_taken};
  append_le(body, taken_ + 1);
  Bytes record;
  put_record(record, body);
  // Without a sync: a taking that a crash loses only has the store take the write again.
  TRY(add(record, false));
  ++taken_;
  return {};
}

Status Journal::add(ByteView records, bool sync) {
  if (!appendable()) {
    return fail("the pending session journal is not the one written here");
  }
  const Status added = [&]() -> Status {
    File file = TRY(File::append(pending_path_));
    TRY(file.write(records));
    return sync ? file.sync() : Status();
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

Status Journal::set_aside(const StorageMsg& write) const {
  return TRY(File::append(rejected_path_)).write(json::write(write) + "\n");
}

}  // namespace corvane::engine
