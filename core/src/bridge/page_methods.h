#pragma once

#include <string>
#include <string_view>

namespace corvane::bridge {

// Where the repository keeps the page's copy of the request methods' names.
inline constexpr std::string_view page_methods_file = "ui/src/bridge/methodNames.ts";

// What that file must hold: the name of every method that a window can call, and a check that
// stops the page's type check when the page declares a method that no row has.
std::string page_methods();

}  // namespace corvane::bridge
