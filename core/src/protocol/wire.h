#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/bytes.h"

// Fields of fixed-layout datagrams. Every game sends little-endian numbers without alignment.
namespace corvane::protocol {

// A number, or an array of numbers, at a fixed offset. A layout is a list of these, which its
// decoder and its encoder share.
template <typename T>
struct Field {
  static_assert(std::is_trivially_copyable_v<T>);
  using Value = T;
  size_t offset;
};

// Text of at most `size` bytes, ended early by a zero byte.
struct TextField {
  size_t offset;
  size_t size;
};

// `count` entries of `size` bytes each, whose own fields count from the entry's start.
struct Entries {
  size_t offset;
  size_t size;
  size_t count;
};

// Reads a datagram that it does not own. Whatever lies outside the datagram reads as zero, so no
// length or index from the wire can lead it astray.
class WireReader {
 public:
  WireReader() = default;
  explicit WireReader(ByteView bytes) : bytes_(bytes) {}

  bool empty() const { return bytes_.empty(); }
  ByteView bytes() const { return bytes_; }

  template <typename T>
  T operator[](Field<T> field) const {
    T value{};
    if (field.offset + sizeof(T) <= bytes_.size()) {
      std::memcpy(&value, bytes_.data() + field.offset, sizeof(T));
    }
    return value;
  }

  // Always valid UTF-8.
  std::string operator[](TextField field) const;

  // Empty when there is no such entry.
  WireReader entry(Entries entries, size_t index) const {
    return index < entries.count ? part(entries.offset + index * entries.size, entries.size)
                                 : WireReader();
  }

  // Empty unless the whole part lies inside the datagram.
  WireReader part(size_t offset, size_t size) const {
    return offset + size <= bytes_.size() ? WireReader(bytes_.subspan(offset, size)) : WireReader();
  }

 private:
  ByteView bytes_;
};

// A copy of the latest datagram of its kind, read like a `WireReader`; empty until one is kept.
class KeptPacket {
 public:
  void keep(ByteView datagram) { bytes_.assign(datagram.begin(), datagram.end()); }

  bool empty() const { return bytes_.empty(); }
  WireReader reader() const { return WireReader(bytes_); }
  WireReader entry(Entries entries, size_t index) const { return reader().entry(entries, index); }

  template <typename T>
  T operator[](Field<T> field) const {
    return reader()[field];
  }

 private:
  Bytes bytes_;
};

// Writes into a datagram that it does not own, leaving out whatever does not fit.
class WireWriter {
 public:
  explicit WireWriter(std::span<uint8_t> bytes) : bytes_(bytes) {}

  template <typename T>
  void set(Field<T> field, const typename Field<T>::Value& value) const {
    if (field.offset + sizeof(T) <= bytes_.size()) {
      std::memcpy(bytes_.data() + field.offset, &value, sizeof(T));
    }
  }

  void set(TextField field, std::string_view text) const;

  WireWriter entry(Entries entries, size_t index) const {
    return part(entries.offset + index * entries.size, entries.size);
  }

  WireWriter part(size_t offset, size_t size) const {
    return WireWriter(offset + size <= bytes_.size() ? bytes_.subspan(offset, size)
                                                     : std::span<uint8_t>());
  }

 private:
  std::span<uint8_t> bytes_;
};

}  // namespace corvane::protocol
