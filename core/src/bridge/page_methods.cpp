/*
 * Builds the text of the TypeScript file that lists the request methods a window can call,
 * followed by two compile-time checks that compare this list with the page's own `Method` type in
 * both directions.
 */
#include "bridge/page_methods.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "bridge/method.h"

namespace corvane::bridge {

std::string page_methods(const MethodIndex& methods) {
  std::vector<std::string_view> names;
  for (const auto& [name, method] : methods) {
    if (method->policy.tier != Tier::none) {
      names.push_back(name);
    }
  }
  // Sorted so that the text depends on the names alone and not on the order in which the index
  // yields them.
  std::ranges::sort(names);
  std::string text =
      "/** The native side's request methods, written by `corvane-devtools gen-methods`. */\n"
      "import type { Method } from \"./methods\";\n\n"
      "export const methodNames = [\n";
  for (const std::string_view name : names) {
    text += fmt::format("  \"{}\",\n", name);
  }
  // The brackets in `[Lacking] extends [never]` matter: a bare `Lacking` would be distributed over
  // its union, `never` would give `never`, and `true` could not be assigned even when nothing is
  // lacking.
  text +=
      "] as const;\n\n"
      "export type NativeMethod = (typeof methodNames)[number];\n\n"
      "/** True when no name is lacking; else an object whose type names every lacking one. */\n"
      "type NoneLacking<Lacking> = [Lacking] extends [never] ? true : { lacking: Lacking };\n\n"
      "/** A method that the page declares and the native side lacks is named in the error here. "
      "*/\n"
      "export const everyPageMethodIsNative: NoneLacking<Exclude<Method, NativeMethod>> = true;\n\n"
      "/** A method that the native side answers and the page does not declare is named here. */\n"
      "export const everyNativeMethodIsOnThePage: NoneLacking<Exclude<NativeMethod, Method>> = "
      "true;\n";
  return text;
}

}  // namespace corvane::bridge
