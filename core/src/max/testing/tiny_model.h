#pragma once

#include <string>

namespace corvane::max::testing {

// A model in the recogniser's file format, 4 MB, that answers "last lap" whatever it hears.
std::string tiny_model();

}  // namespace corvane::max::testing
