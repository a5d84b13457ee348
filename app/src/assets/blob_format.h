#pragma once

#include <cstdint>

// The blob that pack_assets() writes and AssetTable reads. Numbers are little-endian, and a field
// is a u32 length followed by that many bytes.
//
//   field: the scripts' digests, as sources of a content-security policy with blanks between them
//   then, for each file:
//     field: the key, "/" and the file's path in the page's folder
//     u32:   the file's size
//     field: the file as one Brotli stream
namespace corvane::assets {

using BlobLength = uint32_t;

}  // namespace corvane::assets
