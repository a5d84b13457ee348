#pragma once

#include <string>
#include <string_view>

#include "bridge/method.h"

namespace corvane::bridge {

// Where the repository keeps the page's copy of the request methods' names.
inline constexpr std::string_view page_methods_file = "ui/src/bridge/methodNames.ts";

// What that file must hold: the name of every method of `methods` that a window can call, and
// checks that stop the page's type check when the page declares a method that no row has, or a row
// has a method that the page does not declare.
std::string page_methods(const MethodIndex& methods);

}  // namespace corvane::bridge
