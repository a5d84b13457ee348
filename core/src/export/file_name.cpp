#include "export/file_name.h"

#include <fmt/format.h>

#include "base/text.h"

namespace corvane::lap_export {
namespace {

constexpr size_t max_stem_chars = 100;

}  // namespace

std::string export_file_name(const ExportContext& context, std::optional<int32_t> lap,
                             std::string_view extension) {
  const std::string title = fmt::format("Corvane {} {} {}", context.game, context.track,
                                        lap ? fmt::format("lap {}", *lap) : "laps");
  std::string plain;
  for (const char32_t character : to_chars(title)) {
    const bool allowed = is_alphanumeric(character) || character == ' ' || character == '-';
    append_char(plain, allowed ? character : '_');
  }
  const std::string stem = join(split_words(plain), " ");
  return fmt::format("{}.{}", first_chars(stem, max_stem_chars), extension);
}

}  // namespace corvane::lap_export
