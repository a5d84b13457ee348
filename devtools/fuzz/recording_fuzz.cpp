#include <cstdlib>

#include <fmt/core.h>
#include <sys/mman.h>

#include "base/compression.h"
#include "base/json.h"
#include "recorder/reader.h"
#include "recorder/sample_codec.h"

namespace {

using namespace corvane;

void load(ByteView content) {
  const Descriptor memory(memfd_create("recording", MFD_CLOEXEC));
  const Path path = fmt::format("/proc/self/fd/{}", memory.get());
  if (!write_file(path, as_text(content))) {
    std::abort();
  }
  std::ignore = recorder::read_recording(path, {.payload_bytes = size_t{1} << 20});
}

// A sound file around the input, so that the fuzzer need not find its way through DEFLATE.
Bytes with_records(games::GameId game, ByteView records) {
  const std::string meta = json::write(
      recorder::RecordingMeta{.format_version = recorder::format_of(game), .game = game});
  Bytes file;
  append(file, as_bytes(recorder::recording_magic));
  append_le(file, static_cast<uint32_t>(meta.size()));
  append(file, as_bytes(meta));
  append(file, deflate_raw(records, 0));
  return file;
}

}  // namespace

// The input is taken for a whole file, for a stream of records, and for one sample.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView input(data, size);
  load(input);
  load(with_records(games::GameId::gt7, input));
  load(with_records(games::GameId::f1, input));
  const auto sample = recorder::decode_sample(as_text(input));
  if (sample && !recorder::decode_sample(recorder::encode_sample(*sample))) {
    std::abort();
  }
  return 0;
}
