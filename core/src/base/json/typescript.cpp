/*
 * Builds the page's declarations as one growing text, quoting texts through the JSON Writer.
 * Errors are kept apart, and a single one makes text() fail instead of giving what was declared.
 */
#include "base/json/typescript.h"

#include "base/json/write.h"

namespace corvane::json {

void TypeScript::constant(std::string_view name, std::span<const std::string_view> texts) {
  std::vector<std::string> items;
  for (const std::string_view text : texts) {
    items.push_back(write_string(text));
  }
  declare(fmt::format("export const {} = [{}] as const;\n", name, fmt::join(items, ", ")));
}

Result<std::string> TypeScript::text() const {
  if (!errors_.empty()) {
    return fail("{}", fmt::join(errors_, "; "));
  }
  return text_;
}

std::string TypeScript::write_string(std::string_view text) {
  Writer writer;
  writer.string(text);
  return writer.take();
}

// A space marks a form to bracket: "number | null" gives "(number | null)[]", while "Spot[]" gives
// "Spot[][]".
std::string TypeScript::item_list(const std::string& item) {
  return item.find(' ') == std::string::npos ? item + "[]" : fmt::format("({})[]", item);
}

void TypeScript::declare(const std::string& declaration) {
  text_ += text_.empty() ? declaration : "\n" + declaration;
}

}  // namespace corvane::json
