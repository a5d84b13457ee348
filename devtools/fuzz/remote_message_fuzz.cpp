#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "remote/wire/message.h"

namespace {

using namespace corvane;

// The bytes of one stream, handed out in small reads as a network would.
class BytesStream final : public peer::Stream {
 public:
  explicit BytesStream(std::string_view bytes) : rest_(bytes) {}

  Result<size_t> read_some(std::span<std::byte> into, Instant) override {
    const size_t count = std::min({into.size(), rest_.size(), size_t{7}});
    std::memcpy(into.data(), rest_.data(), count);
    rest_.remove_prefix(count);
    return count;
  }
  Result<void> write(std::string_view, Instant) override { return fail("read only"); }
  size_t unacknowledged_bytes() const override { return 0; }
  void finish() override {}

  size_t left() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

}  // namespace

// Messages are read until the bytes run out or one is refused; each read message frames again to
// exactly the bytes it came from.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  BytesStream stream(bytes);
  for (const size_t limit : {remote::wire::max_first_message, remote::wire::max_message}) {
    const size_t before = stream.left();
    const auto message = remote::wire::read_message(stream, limit, Instant::max());
    if (!message) {
      return 0;
    }
    const std::string framed = remote::wire::frame_message(
        static_cast<remote::wire::Kind>(message->kind), message->payload);
    if (framed.size() > limit + 4 ||
        framed != bytes.substr(size - before, before - stream.left())) {
      std::abort();
    }
  }
  return 0;
}
