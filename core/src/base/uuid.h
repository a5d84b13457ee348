#pragma once

#include <string>

namespace corvane {

// A random version-4 UUID in its 36-character, lower-case form.
std::string new_uuid();

}  // namespace corvane
