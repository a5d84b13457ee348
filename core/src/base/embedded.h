#pragma once

#include "base/bytes.h"

// Defines `ByteView symbol()` for a file that CMake's corvane_embed() linked in. Use it once, at
// the scope of a named namespace in a source file.
#define CORVANE_EMBEDDED(symbol)                                                 \
  extern "C" const uint8_t corvane_##symbol##_begin[], corvane_##symbol##_end[]; \
  static ::corvane::ByteView symbol() {                                          \
    return {corvane_##symbol##_begin, corvane_##symbol##_end};                   \
  }
