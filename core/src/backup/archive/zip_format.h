#pragma once

#include <cstdint>

// The ZIP records that the writer produces and the reader and the structure checks read. All
// numbers are little-endian.
namespace corvane::backup::zip {

inline constexpr uint32_t local_header_signature = 0x04034b50;
inline constexpr uint32_t central_header_signature = 0x02014b50;
inline constexpr uint32_t end_record_signature = 0x06054b50;
inline constexpr uint32_t zip64_end_record_signature = 0x06064b50;
inline constexpr uint32_t zip64_locator_signature = 0x07064b50;

inline constexpr uint64_t local_header_size = 30;
inline constexpr uint64_t central_header_size = 46;
inline constexpr uint64_t end_record_size = 22;
inline constexpr uint64_t zip64_locator_size = 20;
inline constexpr uint64_t zip64_end_record_size = 56;

inline constexpr uint16_t zip64_extra_id = 0x0001;
// Needed to extract an archive with ZIP64 fields.
inline constexpr uint16_t zip64_version = 45;
inline constexpr uint8_t unix_host = 3;

inline constexpr uint16_t method_stored = 0;
inline constexpr uint16_t method_deflate = 8;
inline constexpr uint16_t flag_encrypted = 0x0001;
inline constexpr uint16_t flag_utf8 = 0x0800;

// 1980-01-01 00:00:00 in MS-DOS form.
inline constexpr uint16_t epoch_dos_time = 0;
inline constexpr uint16_t epoch_dos_date = (1 << 5) | 1;

inline constexpr uint16_t marker16 = 0xFFFF;
inline constexpr uint32_t marker32 = 0xFFFFFFFF;

// The upper 16 bits of a Unix host's external attributes.
inline constexpr uint32_t unix_type_mask = 0xF000;
inline constexpr uint32_t unix_symlink = 0xA000;
inline constexpr uint32_t unix_regular = 0x8000;

}  // namespace corvane::backup::zip
