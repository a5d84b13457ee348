#pragma once

#include <cstdint>

// The blob that pack_assets() writes and AssetTable reads. Numbers are little-endian, and a field
// is a u32 length followed by that many bytes.
//
//   field: the scripts' digests, as sources of a content-security policy with blanks between them
//   u32:   the number of files
//   then, for each file, its entry in the index:
//     field: the key, "/" and the file's path in the page's folder
//     u32:   the file's size
//     u32:   where its stream begins, counted from the end of the index
//     u32:   the stream's length
//   then the files, each as one Brotli stream.
//
// The index comes first and apart from the streams, so that the table can be opened without
// reading a page of the streams: what is never asked for is never loaded from the program file.
namespace corvane::assets {

using BlobLength = uint32_t;

}  // namespace corvane::assets
