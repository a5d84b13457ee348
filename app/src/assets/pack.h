#pragma once

#include <map>
#include <string>

#include "base/bytes.h"

namespace corvane::assets {

// The blob of these files, given as content by key ("/index.html").
Bytes pack_assets(const std::map<std::string, std::string>& files);

}  // namespace corvane::assets
