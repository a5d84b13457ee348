#pragma once

#include <string>

#include "assets/asset_table.h"

namespace corvane::assets {

// The development policy also admits a local server and its sockets.
enum class PolicyKind { production, development };

// The Content-Security-Policy header of the page. Beyond its own origin the page may only connect
// to the track data sets and the online service of this build.
std::string content_security_policy(const AssetTable& assets, PolicyKind kind);

}  // namespace corvane::assets
